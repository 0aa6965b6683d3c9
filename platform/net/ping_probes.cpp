// The network's probes: an ICMP echo over an unprivileged datagram socket, and a TCP connect.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/net/ping.h"

namespace platform::net {

namespace {

// Owns a descriptor and closes it on destruction; a negative value means none. Copying is disabled
// because two owners would close the same number twice, and by the second time it could belong to
// another open file.
class Socket {
public:
    explicit Socket(int fd = -1) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

std::string errorText(int code) { return std::strerror(code); }

// The errors that let Automatic fall back to TCP: no permission, or a kernel that does not offer
// this kind of socket. Others, such as running out of descriptors, are reported.
bool refusedForRights(int code) {
    return code == EACCES || code == EPERM || code == EPROTONOSUPPORT || code == EAFNOSUPPORT ||
           code == ESOCKTNOSUPPORT;
}

// The Internet checksum: adds the data as big-endian 16-bit words, folds the carries back into the
// low 16 bits and returns the complement. An odd last byte counts as the high half of a word. The
// bytes 08 00 00 00 00 00 00 01 add up to 0x0801 and give 0xF7FE.
uint16_t checksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (size & 1) sum += static_cast<uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

// Echo requests of one process carry distinct sequence numbers, so a late reply to an earlier
// ping is not taken for this one's.
std::atomic<uint16_t> nextSequence{1};

class IcmpProbe : public PingProbe {
public:
    explicit IcmpProbe(int fd) : socket_(fd) {}

    PingMethod method() const override { return PingMethod::Icmp; }

    Status start(const in_addr& address, std::string& error) override {
        sequence_ = nextSequence.fetch_add(1);
        // An 8-byte ICMP header and 16 bytes of payload, zeroed so that the fields not set below
        // hold 0.
        uint8_t packet[8 + 16] = {};
        packet[0] = ICMP_ECHO;
        packet[1] = 0;
        // The identifier is the kernel's: it sets the socket's own, and routes replies by it.
        packet[6] = static_cast<uint8_t>(sequence_ >> 8);
        packet[7] = static_cast<uint8_t>(sequence_ & 0xff);
        // The text is exactly 16 characters, so it fills the payload without its terminating null;
        // a longer one needs a larger packet.
        std::memcpy(packet + 8, "crude-courier-pi", 16);
        // Bytes 2 and 3 must still be zero here, because the sum is defined with its own field
        // cleared. It is then stored high byte first, the order in which checksum() reads words.
        const uint16_t sum = checksum(packet, sizeof packet);
        packet[2] = static_cast<uint8_t>(sum >> 8);
        packet[3] = static_cast<uint8_t>(sum & 0xff);

        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr = address;
        if (::sendto(socket_.fd(), packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) {
            error = "cannot send the echo request: " + errorText(errno);
            return Status::Failed;
        }
        return Status::Waiting;
    }

    Status poll(std::string& error) override {
        // Keeps reading past stale or unrelated messages, so they cannot delay the right reply to
        // a later poll. The loop ends when the queue is empty, as MSG_DONTWAIT then makes recv
        // fail with EAGAIN.
        for (;;) {
            uint8_t reply[1500];
            const ssize_t n = ::recv(socket_.fd(), reply, sizeof reply, MSG_DONTWAIT);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return Status::Waiting;
                error = errorText(errno);  // an unreachable host or network
                return Status::Failed;
            }
            // Datagram ICMP sockets hand over the ICMP message without the IP header.
            if (n < 8 || reply[0] != ICMP_ECHOREPLY) continue;
            // Undoes the split made in start(): bytes 1 and 2 give 1 * 256 + 2 = 258.
            const uint16_t sequence = static_cast<uint16_t>(reply[6] << 8 | reply[7]);
            if (sequence == sequence_) return Status::Answered;
        }
    }

private:
    Socket socket_;
    uint16_t sequence_ = 0;
};

class TcpProbe : public PingProbe {
public:
    explicit TcpProbe(uint16_t port) : port_(port) {}

    PingMethod method() const override { return PingMethod::Tcp; }

    Status start(const in_addr& address, std::string& error) override {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            error = "cannot open a TCP socket: " + errorText(errno);
            return Status::Failed;
        }
        socket_ = std::make_unique<Socket>(fd);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port_);
        to.sin_addr = address;
        // A non-blocking connect usually reports EINPROGRESS, which outcome() turns into Waiting.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) return Status::Answered;
        return outcome(errno, error);
    }

    // Needs an earlier start() that returned Waiting, since the socket does not exist before that.
    // A connecting socket turns writable when the attempt ends, whether it succeeded or not, so
    // SO_ERROR has to tell which. The zero timeout keeps the call from blocking.
    Status poll(std::string& error) override {
        pollfd p{socket_->fd(), POLLOUT, 0};
        const int ready = ::poll(&p, 1, 0);
        if (ready < 0) return errno == EINTR ? Status::Waiting : outcome(errno, error);
        if (ready == 0) return Status::Waiting;
        int code = 0;
        socklen_t length = sizeof code;
        if (::getsockopt(socket_->fd(), SOL_SOCKET, SO_ERROR, &code, &length) < 0) code = errno;
        return code == 0 ? Status::Answered : outcome(code, error);
    }

private:
    // One mapping for the codes from connect, poll and SO_ERROR. EINTR counts as waiting because
    // an interrupted connect carries on in the background.
    static Status outcome(int code, std::string& error) {
        // A refusal comes from the host itself: it is there.
        if (code == ECONNREFUSED) return Status::Answered;
        if (code == EINPROGRESS || code == EALREADY || code == EINTR) return Status::Waiting;
        error = errorText(code);
        return Status::Failed;
    }

    uint16_t port_;
    std::unique_ptr<Socket> socket_;
};

int openIcmpSocket(int& code) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    // errno is saved at once, before another call can overwrite it.
    code = fd < 0 ? errno : 0;
    return fd;
}

}  // namespace

bool icmpAvailable() {
    int code = 0;
    const int fd = openIcmpSocket(code);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The ICMP socket is opened here because its failure decides the method. TcpProbe opens its own in
// start(), so for TCP a socket error shows up there instead. An explicit Icmp request does not
// fall back to TCP.
std::unique_ptr<PingProbe> makeProbe(PingMethod method, uint16_t tcpPort, std::string& error) {
    if (method == PingMethod::Tcp) return std::make_unique<TcpProbe>(tcpPort);
    int code = 0;
    const int fd = openIcmpSocket(code);
    if (fd >= 0) return std::make_unique<IcmpProbe>(fd);
    if (method == PingMethod::Automatic && refusedForRights(code)) return std::make_unique<TcpProbe>(tcpPort);
    error = "cannot open an ICMP socket: " + errorText(code) +
            (refusedForRights(code) ? " (net.ipv4.ping_group_range does not cover this process's group)" : "");
    return nullptr;
}

}  // namespace platform::net

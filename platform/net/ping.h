#pragma once
// Ping: how long a host takes to answer, without extra privileges and without blocking.
//
// Start one with an IPv4 literal or a host name, then poll isDone() (or time()) once per
// frame; time() is the round trip in milliseconds, -1 while it runs and when it failed.
//
// Methods: an unprivileged ICMP echo (a datagram ICMP socket, which Linux allows when
// net.ipv4.ping_group_range covers the process's group), else a non-blocking TCP connect to
// `tcpPort`, timed to the connection or its refusal: a refusal is an answer too, the host is
// there. Automatic takes ICMP when the system allows it.
//
// A ping without an answer fails once `timeoutSeconds` have passed since it started (name
// resolution included). Host names resolve on a short-lived thread of their own; an IPv4
// literal needs none. The time is measured from sending to the poll that sees the answer, so
// polling once per frame rounds it up to the frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <netinet/in.h>

namespace platform::net {

enum class PingMethod { Automatic, Icmp, Tcp };
const char* methodName(PingMethod method);

// Seconds on a clock that never goes back.
using MonotonicClock = std::function<double()>;
// Resolves a host name to an IPv4 address (runs on the resolver thread); false with `error`
// when it cannot.
using Resolver = std::function<bool(const std::string& host, in_addr& out, std::string& error)>;

struct PingOptions {
    PingMethod method = PingMethod::Automatic;
    uint16_t tcpPort = 80;
    double timeoutSeconds = 2.0;
    MonotonicClock clock;  // empty: the steady clock
    Resolver resolver;     // empty: the system's (getaddrinfo)
};

// One way of asking a host for an answer; Ping times it. The network's are made by
// makeProbe(); tests may give their own.
class PingProbe {
public:
    enum class Status { Waiting, Answered, Failed };
    virtual ~PingProbe() = default;
    virtual PingMethod method() const = 0;
    // Sends the question. Answered or Failed when that is known at once.
    virtual Status start(const in_addr& address, std::string& error) = 0;
    // Looks for the answer without waiting.
    virtual Status poll(std::string& error) = 0;
};

// Automatic: ICMP when the system allows an unprivileged ICMP socket, else TCP. Null with
// `error` when even that cannot be had.
std::unique_ptr<PingProbe> makeProbe(PingMethod method, uint16_t tcpPort, std::string& error);
// Whether this process may open an unprivileged ICMP socket.
bool icmpAvailable();

// RFC 1123 host names: 1 to 253 characters, labels of 1 to 63 letters, digits and hyphens,
// not starting or ending with a hyphen.
bool isValidHostName(const std::string& name);

class Ping {
public:
    explicit Ping(std::string address, PingOptions options = {});
    // With the probe to use instead of makeProbe's (tests).
    Ping(std::string address, PingOptions options, std::unique_ptr<PingProbe> probe);
    ~Ping();
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    // Both poll first.
    bool isDone();
    int time();

    const std::string& address() const { return address_; }
    // The method in use; Automatic until the probe is chosen.
    PingMethod method() const { return method_; }
    // Why it failed; empty while it runs and when it was answered.
    const std::string& error() const { return error_; }

private:
    struct Resolution;
    void begin(std::unique_ptr<PingProbe> probe);
    void poll();
    void startProbe(const in_addr& address);
    void finish(int milliseconds);
    void failWith(std::string why);
    double now() const;

    std::string address_;
    PingOptions options_;
    std::unique_ptr<PingProbe> probe_;
    std::shared_ptr<Resolution> resolution_;  // shared with the resolver thread
    PingMethod method_ = PingMethod::Automatic;
    double startedAt_ = 0;
    double sentAt_ = 0;
    bool probing_ = false;
    bool done_ = false;
    int time_ = -1;
    std::string error_;
};

}  // namespace platform::net

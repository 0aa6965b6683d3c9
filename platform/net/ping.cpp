/*
 * Times one host through a probe, as a small state machine that advances when its owner asks for
 * the result. An IPv4 literal goes straight to the probe; a host name first goes to a detached
 * thread, which leaves its answer in a mutex-guarded record that later polls look at. The probe is
 * then polled until it answers, fails or the time limit passes. Either ending sets done_ and
 * releases the probe, and further polls do nothing.
 */
#include "platform/net/ping.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/core/log.h"

namespace platform::net {

// The last of the ping and its thread to let go frees this. `finished` is set under the same lock
// as the result, so a poll that sees it true has the whole answer.
struct Ping::Resolution {
    std::mutex mutex;
    bool finished = false;
    bool ok = false;
    in_addr address{};
    std::string error;
};

namespace {

bool systemResolve(const std::string& host, in_addr& out, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int code = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (code != 0 || !found) {
        error = code != 0 ? ::gai_strerror(code) : "no IPv4 address";
        return false;
    }
    // Copied out before the list is freed; only the first address found is used.
    out = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return true;
}

std::string seconds(double s) {
    std::ostringstream out;
    out << s << " s";
    return out.str();
}

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

const char* methodName(PingMethod method) {
    switch (method) {
        case PingMethod::Automatic: return "automatic";
        case PingMethod::Icmp: return "icmp";
        case PingMethod::Tcp: return "tcp";
    }
    return "?";
}

bool isValidHostName(const std::string& name) {
    if (name.empty() || name.size() > 253) return false;
    size_t labelStart = 0;
    // Runs one step past the end so that the last label is checked by the same code as one before
    // a dot. For "a-b.c" the checks happen at i = 3 (length 3) and i = 5 (length 1).
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '.') {
            const char c = name[i];
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
            if (!ok) return false;
            continue;
        }
        const size_t length = i - labelStart;
        // A trailing dot (the root) is allowed; empty labels elsewhere are not.
        if (length == 0) {
            // "a." ends here at i = 2, while "." is refused at i = 0 and "a..b" at i = 2.
            if (i == name.size() && i > 0) break;
            return false;
        }
        if (length > 63 || name[labelStart] == '-' || name[i - 1] == '-') return false;
        labelStart = i + 1;
    }
    return true;
}

Ping::Ping(std::string address, PingOptions options) : address_(std::move(address)), options_(std::move(options)) {
    std::string error;
    std::unique_ptr<PingProbe> probe = makeProbe(options_.method, options_.tcpPort, error);
    startedAt_ = now();
    if (!probe) {
        failWith(error);
        return;
    }
    begin(std::move(probe));
}

Ping::Ping(std::string address, PingOptions options, std::unique_ptr<PingProbe> probe)
    : address_(std::move(address)), options_(std::move(options)) {
    startedAt_ = now();
    if (!probe) {
        failWith("no probe");
        return;
    }
    begin(std::move(probe));
}

// The resolver thread owns its share of the resolution; a ping dropped early just stops
// looking at it.
Ping::~Ping() = default;

double Ping::now() const { return options_.clock ? options_.clock() : steadySeconds(); }

void Ping::begin(std::unique_ptr<PingProbe> probe) {
    probe_ = std::move(probe);
    method_ = probe_->method();
    in_addr literal{};
    if (::inet_pton(AF_INET, address_.c_str(), &literal) == 1) {
        startProbe(literal);
        return;
    }
    if (!isValidHostName(address_)) {
        failWith("'" + address_ + "' is neither an IPv4 address nor a host name");
        return;
    }
    resolution_ = std::make_shared<Resolution>();
    Resolver resolve = options_.resolver ? options_.resolver : Resolver(systemResolve);
    try {
        // The thread captures copies and its share of the state, not `this`, so the ping may be
        // destroyed during a lookup. A supplied resolver can therefore still be running after the
        // ping is gone, and whatever it refers to must live that long.
        std::thread([state = resolution_, resolve = std::move(resolve), host = address_] {
            in_addr found{};
            std::string error;
            bool ok = false;
            // An exception that leaves a thread's function ends the process, so a std::exception
            // becomes the error text instead.
            try {
                ok = resolve(host, found, error);
            } catch (const std::exception& e) {
                error = e.what();
            }
            std::lock_guard lock(state->mutex);
            state->finished = true;
            state->ok = ok;
            state->address = found;
            state->error = ok ? std::string() : error;
        }).detach();
    } catch (const std::system_error& e) {
        failWith(std::string("cannot start resolving: ") + e.what());
    }
}

void Ping::startProbe(const in_addr& address) {
    probing_ = true;
    // Taken before start(), so that an answer known at once is timed too.
    sentAt_ = now();
    std::string error;
    switch (probe_->start(address, error)) {
        case PingProbe::Status::Answered:
            finish(static_cast<int>(std::lround(std::max(0.0, now() - sentAt_) * 1000.0)));
            break;
        case PingProbe::Status::Failed: failWith(error); break;
        case PingProbe::Status::Waiting: break;
    }
}

void Ping::finish(int milliseconds) {
    done_ = true;
    time_ = milliseconds;
    probe_.reset();
}

void Ping::failWith(std::string why) {
    done_ = true;
    time_ = -1;
    error_ = std::move(why);
    probe_.reset();
    // Gives up only this side's share; a lookup still running finishes into its own.
    resolution_.reset();
    log::info("ping " + address_ + " failed: " + error_);
}

void Ping::poll() {
    if (done_) return;
    if (resolution_ && !probing_) {
        bool finished = false, ok = false;
        in_addr address{};
        std::string error;
        {
            // Copied out so the lock is released before the code below drops the record, and the
            // mutex with it.
            std::lock_guard lock(resolution_->mutex);
            finished = resolution_->finished;
            ok = resolution_->ok;
            address = resolution_->address;
            error = resolution_->error;
        }
        if (finished) {
            resolution_.reset();
            if (!ok) {
                failWith("cannot resolve '" + address_ + "': " + error);
                return;
            }
            startProbe(address);
            // An immediate answer or failure has already released the probe, so it must not be
            // polled below.
            if (done_) return;
        }
    }
    const double t = now();
    if (probing_) {
        std::string error;
        switch (probe_->poll(error)) {
            case PingProbe::Status::Answered:
                // Seconds become rounded milliseconds: 0.0426 gives 43. The lower bound of 0
                // covers a supplied clock that steps back.
                finish(static_cast<int>(std::lround(std::max(0.0, t - sentAt_) * 1000.0)));
                return;
            case PingProbe::Status::Failed: failWith(error); return;
            case PingProbe::Status::Waiting: break;
        }
    }
    // Checked after the probe, so an answer already waiting counts even at a late poll: with a
    // limit of 2 s, one found at 2.5 s is still a success.
    if (t - startedAt_ >= options_.timeoutSeconds)
        failWith("no reply within " + seconds(options_.timeoutSeconds));
}

bool Ping::isDone() {
    poll();
    return done_;
}

int Ping::time() {
    poll();
    return time_;
}

}  // namespace platform::net

// Ping: loopback answers (ICMP where allowed, else TCP, where a refusal is an answer), names
// that cannot resolve, and the time-out rule through a clock and a probe of the test's own.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/net/ping.h"

namespace {

namespace net = platform::net;

// A loopback TCP port: listening, or closed again (nothing listens: connects are refused).
class LoopbackPort {
public:
    explicit LoopbackPort(bool listening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        socklen_t length = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
        if (listening) {
            EXPECT_EQ(::listen(fd_, 4), 0);
        } else {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LoopbackPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    uint16_t port() const { return port_; }
    // Whether a connection is waiting to be accepted: someone reached this very port.
    bool wasReached() const {
        if (fd_ < 0) return false;
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// Polls the way a game does, once per "frame", until the ping is done; bounded by the ping's
// own time-out.
void finish(net::Ping& ping) {
    while (!ping.isDone()) {
    }
}

// A clock the test sets, so that a loopback answer's time is known exactly. Should the answer
// never come, the clock jumps past the time-out after a while of real time, so the test fails
// rather than hangs.
class TestClock {
public:
    double now = 100;
    net::MonotonicClock function() {
        return [this] {
            const bool stuck = std::chrono::steady_clock::now() - start_ > std::chrono::seconds(30);
            return stuck ? now + 1e6 : now;
        };
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A real ping of the loopback on a clock of the test's own: sent at 100 s, looked at again at
// 100.025 s. Its time is 0 ms if the answer was there before the clock moved, else 25 ms.
void expectTimedAnswer(net::Ping& ping, TestClock& clock) {
    const bool atOnce = ping.isDone();
    clock.now = 100.025;
    finish(ping);
    EXPECT_EQ(ping.error(), "");
    EXPECT_EQ(ping.time(), atOnce ? 0 : 25) << (atOnce ? "answered before the clock moved" : "answered later");
}

class NetPing : public testing::Test {
protected:
    void SetUp() override { platform::log::setStderrEnabled(false); }
    void TearDown() override { platform::log::setStderrEnabled(true); }
};

TEST_F(NetPing, LoopbackAnswerIsTimedFromSendingToThePollThatSeesIt) {
    LoopbackPort closed(false);
    TestClock clock;
    net::PingOptions o;
    o.tcpPort = closed.port();
    o.clock = clock.function();
    net::Ping ping("127.0.0.1", o);
    EXPECT_EQ(ping.method(), net::icmpAvailable() ? net::PingMethod::Icmp : net::PingMethod::Tcp);
    expectTimedAnswer(ping, clock);
}

TEST_F(NetPing, OverTcpBothAConnectionAndARefusalAreAnswers) {
    for (bool listening : {true, false}) {
        SCOPED_TRACE(listening ? "listening" : "closed");
        LoopbackPort port(listening);
        TestClock clock;
        net::PingOptions o;
        o.method = net::PingMethod::Tcp;
        o.tcpPort = port.port();
        o.clock = clock.function();
        net::Ping ping("127.0.0.1", o);
        EXPECT_EQ(ping.method(), net::PingMethod::Tcp);
        expectTimedAnswer(ping, clock);
        // The answer came from the port asked for: its listener has the connection waiting.
        if (listening) {
            EXPECT_TRUE(port.wasReached());
        }
    }
}

TEST_F(NetPing, IcmpAnswersWhenTheSystemAllowsItAndOtherwiseSaysWhy) {
    TestClock clock;
    net::PingOptions o;
    o.method = net::PingMethod::Icmp;
    o.clock = clock.function();
    net::Ping ping("127.0.0.1", o);
    if (net::icmpAvailable()) {
        EXPECT_EQ(ping.method(), net::PingMethod::Icmp);
        expectTimedAnswer(ping, clock);
    } else {
        EXPECT_TRUE(ping.isDone()) << "known at once";
        EXPECT_EQ(ping.time(), -1);
        EXPECT_NE(ping.error().find("ping_group_range"), std::string::npos) << ping.error();
    }
}

TEST_F(NetPing, WhatIsNeitherAnAddressNorAHostNameFailsAtOnce) {
    for (const std::string& bad : {std::string(""), std::string("bad name"), std::string("-lead.example"),
                                   std::string("trail-.example"), std::string("a..b"), std::string("under_score"),
                                   std::string(64, 'a') + ".example", std::string(254, 'a'), std::string("1.2.3.4.5/8")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(net::isValidHostName(bad));
        net::Ping ping(bad);
        EXPECT_TRUE(ping.isDone());
        EXPECT_EQ(ping.time(), -1);
        EXPECT_FALSE(ping.error().empty());
    }
    for (const std::string& good : {std::string("localhost"), std::string("a.b-c.example"), std::string("example.com."), std::string(63, 'a') + ".x"})
        EXPECT_TRUE(net::isValidHostName(good)) << good;
}

TEST_F(NetPing, ANameThatDoesNotResolveFails) {
    net::PingOptions o;
    o.resolver = [](const std::string& host, in_addr&, std::string& error) {
        error = "no such host: " + host;
        return false;
    };
    net::Ping ping("nowhere.example", o);
    finish(ping);
    EXPECT_EQ(ping.time(), -1);
    EXPECT_NE(ping.error().find("cannot resolve 'nowhere.example': no such host: nowhere.example"), std::string::npos)
        << ping.error();
}

TEST_F(NetPing, LocalhostResolvesAndAnswers) {
    LoopbackPort listening(true);
    net::PingOptions o;
    o.method = net::PingMethod::Tcp;
    o.tcpPort = listening.port();
    net::Ping ping("localhost", o);
    finish(ping);
    EXPECT_EQ(ping.error(), "");
    EXPECT_GE(ping.time(), 0);
    EXPECT_TRUE(listening.wasReached()) << "localhost is the loopback, where the test listens";
}

// A probe of the test's own: it answers when told, and notes where it was sent.
class FakeProbe : public net::PingProbe {
public:
    struct Shared {
        bool answer = false;
        std::string sentTo;
        int polls = 0;
    };
    explicit FakeProbe(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    net::PingMethod method() const override { return net::PingMethod::Tcp; }
    Status start(const in_addr& address, std::string&) override {
        char text[INET_ADDRSTRLEN];
        shared_->sentTo = ::inet_ntop(AF_INET, &address, text, sizeof text);
        return Status::Waiting;
    }
    Status poll(std::string&) override {
        ++shared_->polls;
        return shared_->answer ? Status::Answered : Status::Waiting;
    }

private:
    std::shared_ptr<Shared> shared_;
};

class NetPingRules : public NetPing {
protected:
    std::unique_ptr<net::Ping> ping(const std::string& address, double timeout = 2,
                                    net::Resolver resolver = nullptr) {
        net::PingOptions o;
        o.timeoutSeconds = timeout;
        o.clock = [this] { return clock; };
        o.resolver = std::move(resolver);
        return std::make_unique<net::Ping>(address, o, std::make_unique<FakeProbe>(probe));
    }
    double clock = 100;
    std::shared_ptr<FakeProbe::Shared> probe = std::make_shared<FakeProbe::Shared>();
};

TEST_F(NetPingRules, NoReplyFailsOnceTheTimeOutHasPassed) {
    auto p = ping("10.0.0.9", 2);
    EXPECT_EQ(probe->sentTo, "10.0.0.9");
    for (double t : {100.0, 101.0, 101.999}) {
        clock = t;
        EXPECT_FALSE(p->isDone()) << t;
        EXPECT_EQ(p->time(), -1) << "running";
    }
    clock = 102.0;
    EXPECT_TRUE(p->isDone());
    EXPECT_EQ(p->time(), -1);
    EXPECT_EQ(p->error(), "no reply within 2 s");
    probe->answer = true;  // too late: a failed ping stays failed
    EXPECT_EQ(p->time(), -1);
}

TEST_F(NetPingRules, TheTimeIsFromSendingToThePollThatSeesTheAnswerInMilliseconds) {
    auto p = ping("10.0.0.9");
    clock = 100.042;
    EXPECT_FALSE(p->isDone());
    probe->answer = true;
    EXPECT_TRUE(p->isDone());
    EXPECT_EQ(p->time(), 42);
    const int polls = probe->polls;
    clock = 200;
    EXPECT_EQ(p->time(), 42) << "the answer stays";
    EXPECT_EQ(probe->polls, polls) << "a done ping polls nothing";
}

TEST_F(NetPingRules, TheTimeOutCoversAResolutionThatTakesTooLong) {
    // The resolver waits on the test, not on a timer; it is released before the test ends.
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    auto p = ping("slow.example", 1, [released](const std::string&, in_addr& out, std::string&) {
        released.wait();
        out.s_addr = htonl(0x0a000001);
        return true;
    });
    EXPECT_FALSE(p->isDone());
    clock = 101;
    EXPECT_TRUE(p->isDone());
    EXPECT_EQ(p->time(), -1);
    EXPECT_EQ(probe->sentTo, "") << "nothing was sent";
    release->set_value();
}

TEST_F(NetPingRules, AResolvedNameIsProbedAtItsAddress) {
    std::atomic<bool> resolved{false};
    auto p = ping("depot.example", 2, [&resolved](const std::string& host, in_addr& out, std::string&) {
        out.s_addr = htonl(0x0a010203);
        resolved = true;
        return host == "depot.example";
    });
    while (!resolved || probe->sentTo.empty()) p->isDone();
    EXPECT_EQ(probe->sentTo, "10.1.2.3");
    probe->answer = true;
    clock = 100.005;
    EXPECT_TRUE(p->isDone());
    EXPECT_EQ(p->time(), 5);
}

}  // namespace

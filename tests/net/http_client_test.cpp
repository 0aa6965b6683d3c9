// HttpClient against a server of the test's own on 127.0.0.1: bodies as text and bytes, HTTP
// errors, the size cap with and without a Content-Length, redirect limits and schemes, a
// stalled server running into the total timeout while poll() keeps returning, a refused
// connection, cancelling, and a client installed in a world that frames drive.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/http_client.h"
#include "tests/support/local_http_server.h"
#include "tests/support/log_capture.h"

namespace {

namespace net = platform::net;
using testsupport::LocalHttpServer;

// Each wait lets the network move (it returns early when a transfer has work); the bound only
// keeps a broken client from hanging the test.
constexpr int kMaxRounds = 2000;
// Longest single wait, in milliseconds. With kMaxRounds at 2000, a request that never completes
// ends its loop after about 2000 * 10 ms = 20 s of waiting.
constexpr long kWaitMs = 10;

// What a completion leaves behind. `result` stays empty until the completion has run, which is
// what the pump loops test; `calls` is counted apart because a second completion would merely
// overwrite the result and go unnoticed.
struct Outcome {
    std::optional<net::HttpResult> result;
    int calls = 0;
};

// Builds a completion that moves the result into `out`. It holds `out` by reference, so the
// Outcome has to live until the request has completed or can no longer complete.
net::HttpClient::Completion keep(Outcome& out) {
    return [&out](net::HttpResult& r) {
        ++out.calls;
        out.result = std::move(r);
    };
}

// Polls like a frame loop until `out` is filled; returns the number of polls it took.
int pumpUntil(net::HttpClient& client, const Outcome& out) {
    // Stays 0 if `out` was filled before the call, since the loop tests the result before its
    // first poll.
    int polls = 0;
    for (int k = 0; k < kMaxRounds && !out.result; ++k) {
        client.poll();
        ++polls;
        // No wait once the result is in; otherwise the last round could sleep up to kWaitMs for
        // nothing.
        if (!out.result) client.waitForActivity(kWaitMs);
    }
    return polls;
}

// Runs one request to its end and checks that it completed exactly once. If the rounds run out,
// the caller gets a stand-alone result with the error "no completion" and status 0, so its own
// checks report that instead of reading an empty optional.
net::HttpResult fetch(net::HttpClient& client, const std::string& url) {
    Outcome out;
    client.get(url, keep(out));
    pumpUntil(client, out);
    EXPECT_EQ(out.calls, 1) << url;
    return out.result.value_or(net::HttpResult{"no completion", 0, {}, {}});
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Keeps the log off stderr for the length of each test, because many of these tests provoke errors
// on purpose, and turns it back on for whatever runs next.
class HttpClientTest : public testing::Test {
protected:
    HttpClientTest() { platform::log::setStderrEnabled(false); }
    ~HttpClientTest() override { platform::log::setStderrEnabled(true); }

    // Tests register their routes first and call this afterwards. It returns void because
    // ASSERT_TRUE needs a function it can leave with a plain return.
    void start() { ASSERT_TRUE(server.start()); }

    // A fixture member, so it outlives every client that is a local of a test body.
    LocalHttpServer server;
};

TEST_F(HttpClientTest, TextAndBytesArriveWholeWithTheStatusAndTheAddress) {
    // Ends in a two-byte UTF-8 character, so the comparison also covers bytes above 0x7f.
    const std::string text = "{\"Version\": 2, \"AppsList-Android\": []}\n\xc3\xa9";
    std::vector<uint8_t> bytes(70000);
    // The added i >> 8 shifts the pattern by one for each block of 256: index 0 gives 0 and index
    // 256 gives 1792 + 1, which is 1 as a byte. With i * 7 alone, neighbouring blocks would be
    // equal and a swapped pair would not show.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    // A zero in front: a body treated as a C string would end before its first byte.
    bytes[0] = 0;
    server.text("/descriptor.json", text, "application/json");
    server.bytes("/icon.png", bytes);
    server.redirect("/moved.json", "/descriptor.json");
    start();

    net::HttpClient client;
    const net::HttpResult t = fetch(client, server.url("/descriptor.json"));
    EXPECT_TRUE(t.ok()) << t.error;
    EXPECT_EQ(t.status, 200);
    EXPECT_EQ(t.text(), text);
    EXPECT_EQ(t.finalUrl, server.url("/descriptor.json"));

    const net::HttpResult b = fetch(client, server.url("/icon.png"));
    EXPECT_TRUE(b.ok()) << b.error;
    EXPECT_EQ(b.body, bytes);

    const net::HttpResult m = fetch(client, server.url("/moved.json"));
    EXPECT_TRUE(m.ok()) << m.error;
    EXPECT_EQ(m.text(), text);
    // After a redirect finalUrl is the address that answered, not the one that was asked for.
    EXPECT_EQ(m.finalUrl, server.url("/descriptor.json"));
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(HttpClientTest, ABodyOverThePollBudgetArrivesWholeOverSeveralPolls) {
    std::vector<uint8_t> bytes(300 * 1024);
    // 251 divides neither 1024 nor 16384, so a piece of such a size that is lost or repeated
    // shifts the pattern and breaks the comparison at the end.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i % 251);
    server.bytes("/large.bin", bytes);
    server.chunked("/large-chunked.bin", 300 * 1024);
    start();
    net::HttpSettings settings;
    settings.bytesPerPoll = 1024;
    net::HttpClient client(settings);
    // Both ways of sending are checked by size and number of polls; the content is compared
    // afterwards, for the one body whose bytes the test made itself.
    for (const char* path : {"/large.bin", "/large-chunked.bin"}) {
        Outcome out;
        client.get(server.url(path), keep(out));
        // Once the data is all there, each poll still takes in at most one piece over the
        // budget (curl's pieces are at most 16 KiB).
        const int polls = pumpUntil(client, out);
        ASSERT_TRUE(out.result && out.result->ok()) << path << ": " << (out.result ? out.result->error : "");
        EXPECT_EQ(out.result->body.size(), bytes.size()) << path;
        // 307200 / 17408 gives 17 after integer division, so at least 17 polls are expected. A
        // client that ignored the budget could take in the whole body in far fewer.
        EXPECT_GE(polls, static_cast<int>(bytes.size() / (1024 + 16 * 1024))) << path;
    }
    Outcome out;
    client.get(server.url("/large.bin"), keep(out));
    pumpUntil(client, out);
    EXPECT_EQ(out.result->body, bytes);
}

TEST_F(HttpClientTest, AnHttpErrorStatusIsAnErrorNamingTheStatusAndTheAddress) {
    server.status("/gone", 404);
    server.status("/broken", 500);
    start();
    net::HttpClient client;
    // The last path has no route, so its 404 comes from the server itself, not from a handler.
    // Only the first element spells out std::pair; the loop takes the type of the others from it.
    for (const auto& [path, code] : {std::pair{"/gone", 404}, {"/broken", 500}, {"/never-routed", 404}}) {
        const net::HttpResult r = fetch(client, server.url(path));
        EXPECT_FALSE(r.ok()) << path;
        EXPECT_EQ(r.status, code) << path;
        EXPECT_TRUE(has(r.error, "HTTP " + std::to_string(code))) << r.error;
        EXPECT_TRUE(has(r.error, server.url(path))) << r.error;
        EXPECT_TRUE(r.body.empty()) << "an error page is no body";
    }
}

// One body served at `path`, and whether a client capped at kCap has to accept it.
struct CapCase {
    const char* path;
    size_t size;
    bool chunked;  // no Content-Length
    bool ok;
};

TEST_F(HttpClientTest, TheSizeCapAbortsABodyOverItWithOrWithoutAContentLength) {
    // The cap is inclusive: 65536 bytes pass and 65537 are refused, with the length announced or
    // not.
    constexpr size_t kCap = 64 * 1024;
    const CapCase cases[] = {
        {"/exact", kCap, false, true},
        {"/exact-chunked", kCap, true, true},
        {"/one-over", kCap + 1, false, false},
        {"/one-over-chunked", kCap + 1, true, false},
        // A body that never ends as far as the cap is concerned: it is cut, not read to its end.
        {"/huge-chunked", 512u * 1024 * 1024, true, false},
    };
    // Atomic because the server's thread adds to it while the test's thread reads it.
    std::atomic<size_t> hugeSent{0};
    for (const CapCase& c : cases) {
        if (std::string(c.path) == "/huge-chunked") {
            server.raw().Get(c.path, [&hugeSent, size = c.size](const httplib::Request&, httplib::Response& res) {
                // The provider runs after the handler has returned, while the response is being
                // written. That is why it carries its own copy of `size`, while the counter it
                // refers to belongs to the test.
                res.set_chunked_content_provider("application/octet-stream",
                                                 [&hugeSent, size](size_t offset, httplib::DataSink& sink) {
                                                     if (offset >= size) {
                                                         sink.done();
                                                         return true;
                                                     }
                                                     const std::string part(16384, 'h');
                                                     // Counted before the write, so the piece that a
                                                     // closed connection refuses is included in the
                                                     // total.
                                                     hugeSent += part.size();
                                                     // A false return from the write ends the response;
                                                     // this is how the server notices that the client has
                                                     // gone.
                                                     return sink.write(part.data(), part.size());
                                                 });
            });
        } else if (c.chunked) {
            server.chunked(c.path, c.size);
        } else {
            server.text(c.path, std::string(c.size, 'c'));
        }
    }
    start();

    net::HttpSettings settings;
    settings.maxBytes = kCap;
    net::HttpClient client(settings);
    for (const CapCase& c : cases) {
        const net::HttpResult r = fetch(client, server.url(c.path));
        EXPECT_EQ(r.ok(), c.ok) << c.path << ": " << r.error;
        if (c.ok) {
            EXPECT_EQ(r.body.size(), c.size) << c.path;
        } else {
            // The message names the cap, not the size of the body, which is unknown when there is
            // no Content-Length.
            EXPECT_TRUE(has(r.error, "larger than " + std::to_string(kCap) + " bytes")) << c.path << ": " << r.error;
            EXPECT_TRUE(r.body.empty());
        }
    }
    // The server stops at the first write the closed connection refuses; far from the end.
    EXPECT_LT(hugeSent.load(), 64u * 1024 * 1024);
}

TEST_F(HttpClientTest, RedirectsStopAfterFiveAndNeverLeaveHttpOrHttps) {
    std::atomic<int> loopHits{0};
    // Redirects to itself, so only the client's limit can end it; the counter shows how many
    // requests really reached the server.
    server.raw().Get("/loop", [&loopHits](const httplib::Request&, httplib::Response& res) {
        ++loopHits;
        res.set_redirect("/loop");
    });
    // /chainN redirects N times before the body.
    for (int n = 1; n <= 6; ++n) server.redirect("/chain" + std::to_string(n), "/chain" + std::to_string(n - 1));
    server.text("/chain0", "arrived");
    server.redirect("/to-ftp", "ftp://127.0.0.1/icon.png");
    server.redirect("/to-file", "file:///etc/hostname");
    server.redirect("/to-gopher", "gopher://127.0.0.1/");
    start();

    net::HttpClient client;
    // /chain5 leads through /chain4 down to /chain0, which is exactly five redirects and still
    // allowed. /chain6 needs one more and fails.
    const net::HttpResult five = fetch(client, server.url("/chain5"));
    EXPECT_TRUE(five.ok()) << five.error;
    EXPECT_EQ(five.text(), "arrived");

    const net::HttpResult six = fetch(client, server.url("/chain6"));
    EXPECT_FALSE(six.ok());
    EXPECT_TRUE(has(six.error, "Maximum (5) redirects")) << six.error;

    // A lower limit from the settings holds too.
    net::HttpSettings two;
    // Same boundary, lower down: /chain2 uses up both redirects and arrives, /chain3 would need a
    // third.
    two.maxRedirects = 2;
    net::HttpClient strict(two);
    EXPECT_TRUE(fetch(strict, server.url("/chain2")).ok());
    EXPECT_TRUE(has(fetch(strict, server.url("/chain3")).error, "Maximum (2) redirects"));

    const net::HttpResult loop = fetch(client, server.url("/loop"));
    EXPECT_FALSE(loop.ok());
    EXPECT_TRUE(has(loop.error, "Maximum (5) redirects")) << loop.error;
    EXPECT_EQ(loopHits.load(), 6) << "the first request and five redirects";

    // Refused for the scheme itself, before any connection is tried.
    for (const auto& [path, scheme] : {std::pair{"/to-ftp", "\"ftp\""}, {"/to-file", "\"file\""}, {"/to-gopher", "\"gopher\""}}) {
        const net::HttpResult r = fetch(client, server.url(path));
        EXPECT_FALSE(r.ok()) << path;
        EXPECT_TRUE(r.body.empty()) << path;
        // The error names the address that was requested, not the target of the redirect; the
        // refused scheme is checked separately below.
        EXPECT_TRUE(has(r.error, server.url(path))) << r.error;
        EXPECT_TRUE(has(r.error, "redirect to another scheme")) << r.error;
        EXPECT_TRUE(has(r.error, scheme)) << r.error;
    }
}

TEST_F(HttpClientTest, AddressesOfOtherSchemesAreRefusedOnTheNextPollNotInsideGet) {
    // The server is not started here, as none of these addresses may lead to a connection.
    net::HttpClient client;
    // Besides foreign schemes the list holds an empty address, one with no scheme at all, and an
    // http address with a space in it.
    for (const char* url : {"ftp://127.0.0.1/a.png", "file:///etc/hostname", "", "127.0.0.1/a.png",
                            "javascript:alert(1)", "http://127.0.0.1/a b"}) {
        Outcome out;
        const net::HttpClient::RequestId id = client.get(url, keep(out));
        // Even a refused address gets a real id and counts as pending. The caller thus sees one
        // path for success and failure: the completion runs from poll(), after get() has returned.
        EXPECT_NE(id, 0u);
        EXPECT_EQ(out.calls, 0) << "never inside get(): " << url;
        EXPECT_EQ(client.pending(), 1u);
        EXPECT_EQ(client.poll(), 1u) << url;
        ASSERT_EQ(out.calls, 1) << url;
        EXPECT_FALSE(out.result->ok());
        EXPECT_TRUE(has(out.result->error, "refused")) << out.result->error;
        EXPECT_EQ(client.pending(), 0u);
    }
}

TEST_F(HttpClientTest, AStalledServerRunsIntoTheTotalTimeoutWhilePollKeepsReturning) {
    server.stalled("/stall");
    start();
    net::HttpSettings settings;
    settings.totalTimeoutMs = 300;
    net::HttpClient client(settings);
    Outcome out;
    client.get(server.url("/stall"), keep(out));
    // Waits of at most 10 ms within a 300 ms timeout make about 30 rounds, which leaves room on a
    // slow machine for the lower bound of 10 below.
    const int polls = pumpUntil(client, out);
    ASSERT_TRUE(out.result) << "the timeout ended it";
    EXPECT_FALSE(out.result->ok());
    EXPECT_TRUE(has(out.result->error, "timed out")) << out.result->error;
    // Each poll came back without waiting for the server: the loop ran many frames meanwhile
    // (a poll that waited out the timeout would leave a handful).
    EXPECT_GE(polls, 10);
}

TEST_F(HttpClientTest, ARefusedConnectionIsAnErrorNamingTheAddress) {
    // A port that was just free: nothing listens there.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system to choose a free one; getsockname() then reads back which
    // one it was.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // In and out: the size of the buffer going in, the size of the address coming back.
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(fd);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/descriptor.json";

    net::HttpClient client;
    const net::HttpResult r = fetch(client, url);
    EXPECT_FALSE(r.ok());
    // No HTTP answer was received, so there is no status to report.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has(r.error, url)) << r.error;
    // Without its first letter the word matches both "Connect" and "connect".
    EXPECT_TRUE(has(r.error, "onnect")) << r.error;
}

TEST_F(HttpClientTest, CancelledRequestsAndThoseOfADestroyedClientNeverComplete) {
    server.stalled("/stall");
    server.text("/quick", "quick");
    start();
    // Declared outside the block so that they outlive the client, whose completions refer to them.
    Outcome cancelled, quick, orphan;
    {
        net::HttpClient client;
        const auto id = client.get(server.url("/stall"), keep(cancelled));
        client.get(server.url("/quick"), keep(quick));
        // One poll before cancelling, so that the cancel meets a request the client has already
        // worked on.
        client.poll();
        EXPECT_TRUE(client.cancel(id));
        EXPECT_FALSE(client.cancel(id)) << "once";
        EXPECT_FALSE(client.cancel(12345));
        pumpUntil(client, quick);
        EXPECT_EQ(quick.result->text(), "quick");
        client.get(server.url("/stall"), keep(orphan));
        client.poll();
        // Only the orphan is left: the first request was cancelled and the quick one has
        // completed.
        EXPECT_EQ(client.pending(), 1u);
    }
    server.release();
    // The client was destroyed with the orphan still pending; neither that nor the cancel may have
    // run a completion.
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(orphan.calls, 0);
}

TEST_F(HttpClientTest, CompletionsMayThrowStartAndCancelWithoutLosingTheOthers) {
    server.text("/a", "a");
    server.text("/b", "b");
    start();
    net::HttpClient client;
    testsupport::LogCapture errors;
    Outcome second, chained;
    bool firstRan = false;
    client.get(server.url("/a"), [&](net::HttpResult&) {
        firstRan = true;
        // Started from inside a completion and before the throw, so the new request has to survive
        // the exception that follows it.
        client.get(server.url("/b"), keep(chained));
        throw std::runtime_error("icon handler broke");
    });
    client.get(server.url("/b"), keep(second));
    pumpUntil(client, second);
    // The chained request may already have finished during the loop above; then this returns
    // without polling.
    pumpUntil(client, chained);
    EXPECT_TRUE(firstRan);
    EXPECT_EQ(second.result->text(), "b");
    EXPECT_EQ(chained.result->text(), "b");
    // The exception does not leave poll(); its text goes to the log.
    EXPECT_TRUE(errors.contains("icon handler broke")) << errors.text();
}

TEST_F(HttpClientTest, ACompletionMayDestroyTheClientItCameFrom) {
    start();
    // Held by pointer so that a completion can destroy the client while its poll() is still
    // running.
    auto client = std::make_unique<net::HttpClient>();
    int later = 0;
    // Both are refused at once, so both finish in the same poll.
    client->get("ftp://127.0.0.1/a", [&](net::HttpResult&) { client.reset(); });
    client->get("ftp://127.0.0.1/b", [&](net::HttpResult&) { ++later; });
    // Two requests are ready but only one completion counts: the first destroys the client, and
    // poll() still has to return properly without touching it again.
    EXPECT_EQ(client->poll(), 1u);
    EXPECT_FALSE(client);
    EXPECT_EQ(later, 0) << "the destroyed client's other requests never complete";
}

TEST_F(HttpClientTest, AClientInstalledInAWorldIsPolledByItsFrames) {
    server.text("/descriptor.json", "{}");
    start();
    platform::World world;
    net::HttpClient& client = net::HttpClient::install(world);
    EXPECT_EQ(net::HttpClient::of(world), &client);
    EXPECT_EQ(net::HttpClient::current(), &client);
    net::HttpSettings settings;
    settings.maxBytes = 10;
    // A second install returns the existing client and gives it the new settings, so the reference
    // taken above stays valid.
    EXPECT_EQ(&net::HttpClient::install(world, settings), &client) << "one per world";
    EXPECT_EQ(client.settings().maxBytes, 10u);

    Outcome out;
    client.get(server.url("/descriptor.json"), keep(out));
    int frames = 0;
    for (; frames < kMaxRounds && !out.result; ++frames) {
        // No call to poll() in this loop: running the frame is what completes the request. The
        // two-byte body fits the cap of 10.
        world.runFrame(1.0 / 60);
        if (!out.result) client.waitForActivity(kWaitMs);
    }
    ASSERT_TRUE(out.result);
    EXPECT_EQ(out.result->text(), "{}");
    EXPECT_GE(frames, 1);
}

}  // namespace

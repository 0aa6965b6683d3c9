#pragma once
// HttpClient: HTTP GET of text or bytes, on libcurl's multi interface, driven by the frame.
//
// get() starts a request and returns at once; poll() moves every transfer on without waiting
// (curl_multi_perform only: it reads and writes what the sockets have) and calls the completion of
// each finished request, on the thread that polls: the main thread. A frame never waits for
// the network. Name resolution runs on curl's own resolver (threaded in Debian's build).
//
// Installed in a world (install()), the client polls itself at the start of every frame, held
// frames included, so downloads progress in windowed and headless runs alike; a client of its
// own (tests, tools) is polled by whoever owns it.
//
// Rules every request follows:
//   - only http:// and https://, also for redirects: a redirect to any other scheme fails;
//   - at most `maxRedirects` redirects (5, never more); one more fails the request;
//   - TLS peers and host names are always verified;
//   - a connect timeout and a total timeout, on curl's own clock;
//   - at most `maxBytes` of body: the transfer is aborted as soon as more arrive (whether the
//     server sent a Content-Length or not), or before the body when the Content-Length says so;
//   - an HTTP status of 400 or more is an error that names the status ("HTTP 404");
//   - one poll() takes in about `bytesPerPoll` of body in all (a transfer past it pauses until
//     the next poll), so the frame's cost stays small however fast the data comes.
// Destroying the client (or cancel()) aborts its transfers; their completions are not called.
//
// A completion that throws is caught and logged; it never leaves poll().

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"
#include "platform/net/http_settings.h"

namespace platform::net {

struct HttpResult {
    // Empty when the request succeeded; otherwise what went wrong, naming the address: the
    // status ("HTTP 404 from http://..."), curl's reason (a refused connection, a timeout, a
    // refused redirect, ...) or the size cap.
    std::string error;
    // The last HTTP status received (after redirects); 0 when none arrived.
    long status = 0;
    // The body as received (empty after an error).
    std::vector<uint8_t> body;
    // The address the body came from, after redirects.
    std::string finalUrl;

    bool ok() const { return error.empty(); }
    // The body read as text (UTF-8 as sent; no conversion).
    std::string text() const { return std::string(body.begin(), body.end()); }
};

class HttpClient : public FrameSubsystem {
public:
    using RequestId = uint64_t;
    // Called once per request, on the polling thread, with the result to keep or move from.
    using Completion = std::function<void(HttpResult& result)>;

    explicit HttpClient(HttpSettings settings = {});
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // A client owned by `world` that polls at the start of each of its frames (pollInput);
    // freed with the world. One per world: a second install replaces the settings of the first
    // and returns it.
    static HttpClient& install(World& world, HttpSettings settings = {});
    // The client installed in `world`, or null.
    static HttpClient* of(const World& world);
    // The client of World::currentOrNull(), or null (components use this).
    static HttpClient* current();

    const HttpSettings& settings() const { return settings_; }
    // Applies to requests started afterwards.
    void setSettings(HttpSettings settings) { settings_ = std::move(settings); }

    // Starts a GET of `url`. Never calls `done` before returning: an address refused at once
    // (not http or https, malformed) completes with its error on the next poll(). The id is
    // never 0.
    RequestId get(std::string_view url, Completion done);
    // Aborts a request; its completion is not called. False when it is not running (finished,
    // cancelled or unknown).
    bool cancel(RequestId id);
    // Requests started and not yet completed or cancelled.
    size_t pending() const;

    // Moves transfers on and calls the completions of those that finished; never waits.
    // Returns how many completions it called.
    size_t poll();
    // Blocks up to `maxMs` until a transfer has something to do (curl_multi_poll). For tools
    // and tests that pump a client of their own without spinning; never call it from a frame.
    void waitForActivity(long maxMs);

    // FrameSubsystem: an installed client polls here.
    void pollInput() override { poll(); }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    HttpSettings settings_;
};

}  // namespace platform::net

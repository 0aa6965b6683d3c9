/*
 * Runs HTTP GET requests on one libcurl multi handle without blocking the caller. get() registers
 * a transfer, and poll() moves the data, lets finish() turn each ended transfer into a result, and
 * then calls the completions. Requests refused at the start take the same route, so their errors
 * also arrive through poll(). A byte budget limits how much body a poll accepts by pausing
 * transfers until the next one. Nothing advances unless poll() is called; waitForActivity() only
 * waits.
 */
#include "platform/net/http_client.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <mutex>

#include <curl/curl.h>

#include "platform/core/log.h"

namespace platform::net {

namespace {

// curl_global_init has to be complete before other curl calls; call_once makes clients created at
// the same time on other threads wait for it.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

struct HttpClient::Impl {
    // curl keeps raw pointers to this object and its error buffer, so it must stay at one address
    // while easy is set. The map holds it by unique_ptr, and moving that pointer doesn't move the
    // object.
    struct Transfer {
        RequestId id = 0;
        std::string url;
        Completion done;
        CURL* easy = nullptr;
        std::vector<uint8_t> body;
        size_t maxBytes = 0;
        bool overCap = false;
        bool paused = false;  // by the poll budget
        struct Impl* owner = nullptr;
        std::string refused;  // an address refused before curl saw it
        bool finished = false;
        HttpResult result;
        char curlError[CURL_ERROR_SIZE] = {};
    };

    CURLM* multi = nullptr;
    // Ids rise with each get() and the map is sorted by them, so completions due in one poll run
    // in the order of their requests.
    std::map<RequestId, std::unique_ptr<Transfer>> transfers;
    RequestId nextId = 1;
    // Body bytes the running poll may still take in.
    size_t budget = 0;
    // Cleared by the destructor, so a poll whose completion destroyed the client stops.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    // curl's body callback. The cap is tested before the budget, so an oversized body fails at
    // once instead of being paused first.
    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // With a cap of 100 and 90 bytes held, a chunk of 20 ends the transfer.
        if (t->body.size() + n > t->maxBytes) {
            // Returning less than given aborts the transfer now (CURLE_WRITE_ERROR).
            t->overCap = true;
            return 0;
        }
        Impl& impl = *t->owner;
        if (impl.budget == 0) {
            // curl keeps these bytes and hands them over again once resumed.
            t->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        // A chunk is taken whole even when it exceeds what is left, so a poll may overshoot by
        // part of a chunk; min stops the unsigned budget from wrapping. With 10 left and 16
        // arriving, the budget becomes 0.
        impl.budget -= std::min(impl.budget, n);
        if (t->body.empty()) {
            curl_off_t length = -1;
            curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            // Reserves only up to the cap, so an announced length can't force a larger allocation.
            // An unknown length is -1 and is skipped.
            if (length > 0 && static_cast<size_t>(length) <= t->maxBytes) t->body.reserve(static_cast<size_t>(length));
        }
        t->body.insert(t->body.end(), data, data + n);
        return n;
    }

    // The handle must leave the multi before it is freed. Clearing easy makes a second call
    // harmless, as when the destructor meets a transfer that finish() already detached.
    void detach(Transfer& t) {
        if (!t.easy) return;
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    // Fills in the result but doesn't call the completion, because poll() is still reading curl's
    // messages at this point.
    void finish(Transfer& t, CURLcode code) {
        HttpResult& r = t.result;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = status;
        char* effective = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective);
        // The address belongs to the handle, so it is copied before detach() frees it.
        r.finalUrl = effective ? effective : t.url;
        // Comes first because an abort by onBody reaches here as a plain write error, which would
        // hide the real cause.
        if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "the body from " + t.url + " is larger than " + std::to_string(t.maxBytes) + " bytes";
        } else if (code == CURLE_HTTP_RETURNED_ERROR || (code == CURLE_OK && status >= 400)) {
            r.error = "HTTP " + std::to_string(status) + " from " + r.finalUrl;
        } else if (code != CURLE_OK) {
            // The error buffer is more specific but may be empty; the general text for the code
            // then stands in.
            const std::string detail = t.curlError[0] ? t.curlError : curl_easy_strerror(code);
            // The first address was checked in get(): an unsupported scheme came by redirect.
            if (code == CURLE_UNSUPPORTED_PROTOCOL)
                r.error = "GET " + t.url + " failed: a redirect to another scheme than http or https was refused (" +
                          detail + ")";
            else
                r.error = "GET " + t.url + " failed: " + detail;
        }
        if (r.ok())
            r.body = std::move(t.body);
        t.body.clear();
        t.finished = true;
        detach(t);
    }
};

HttpClient::HttpClient(HttpSettings settings) : impl_(std::make_unique<Impl>()), settings_(std::move(settings)) {
    initCurlOnce();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) log::error("HttpClient: curl_multi_init failed; every request will fail");
}

// Requests still open are dropped without calling their completions. The handles are detached
// before the multi they belong to is cleaned up.
HttpClient::~HttpClient() {
    *impl_->alive = false;
    for (auto& [id, t] : impl_->transfers) impl_->detach(*t);
    impl_->transfers.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

HttpClient& HttpClient::install(World& world, HttpSettings settings) {
    // One client per world: a second install keeps the existing client with its requests and only
    // replaces the settings.
    if (HttpClient* existing = of(world)) {
        existing->setSettings(std::move(settings));
        return *existing;
    }
    return static_cast<HttpClient&>(world.adoptSubsystem(std::make_unique<HttpClient>(std::move(settings))));
}

HttpClient* HttpClient::of(const World& world) { return world.findSubsystem<HttpClient>(); }

HttpClient* HttpClient::current() {
    World* world = World::currentOrNull();
    return world ? of(*world) : nullptr;
}

// Never calls done itself, even for a refused address, so the caller has the id before the
// completion can run.
HttpClient::RequestId HttpClient::get(std::string_view url, Completion done) {
    auto t = std::make_unique<Impl::Transfer>();
    t->id = impl_->nextId++;
    t->url = std::string(url);
    t->done = std::move(done);
    t->maxBytes = settings_.maxBytes;
    t->owner = impl_.get();
    const RequestId id = t->id;

    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://"))
        t->refused = "GET " + t->url + " refused: only http:// and https:// addresses are fetched";
    else if (t->url.find_first_of(std::string_view("\0\r\n \t", 5)) != std::string::npos)
        t->refused = "GET " + t->url + " refused: the address holds a blank or control character";
    else if (!impl_->multi)
        t->refused = "GET " + t->url + " failed: no transfer engine";

    if (t->refused.empty()) {
        CURL* e = curl_easy_init();
        if (!e) {
            t->refused = "GET " + t->url + " failed: curl_easy_init failed";
        } else {
            t->easy = e;
            curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
            curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->curlError);
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            // Keeps the limit within 0 to 5: 20 becomes 5, and -1, which curl reads as unlimited,
            // becomes 0.
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, std::clamp(settings_.maxRedirects, 0L, 5L));
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
            // Stops curl from using signals for timeouts, which would affect the whole process and
            // its other threads.
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            // Makes curl report a status of 400 or more as an error instead of delivering its
            // body.
            curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
            // Refuses a body whose Content-Length is over the cap before it arrives; one sent
            // without is stopped by onBody.
            curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBytes));
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
            if (!settings_.userAgent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, settings_.userAgent.c_str());
            const CURLMcode added = curl_multi_add_handle(impl_->multi, e);
            if (added != CURLM_OK) {
                t->refused = "GET " + t->url + " failed: " + curl_multi_strerror(added);
                // The handle never joined the multi, so it is freed directly rather than through
                // detach().
                curl_easy_cleanup(e);
                t->easy = nullptr;
            }
        }
    }
    // Recorded as already finished, so the next poll() delivers the error like any other result.
    if (!t->refused.empty()) {
        t->result.error = t->refused;
        t->result.finalUrl = t->url;
        t->finished = true;
    }
    impl_->transfers.emplace(id, std::move(t));
    return id;
}

bool HttpClient::cancel(RequestId id) {
    auto it = impl_->transfers.find(id);
    if (it == impl_->transfers.end()) return false;
    // Detached before the erase, since curl still points into the transfer. The completion isn't
    // called. From inside its own completion a request is already out of the map, so cancelling it
    // returns false.
    impl_->detach(*it->second);
    impl_->transfers.erase(it);
    return true;
}

// Counts finished requests too, as long as their completion hasn't been run.
size_t HttpClient::pending() const { return impl_->transfers.size(); }

size_t HttpClient::poll() {
    Impl& impl = *impl_;
    if (impl.transfers.empty()) return 0;
    if (impl.multi) {
        // At least 1, because a budget of 0 would pause every transfer again in each poll and none
        // would progress.
        impl.budget = std::max<size_t>(settings_.bytesPerPoll, 1);
        for (auto& [id, t] : impl.transfers)
            if (t->paused && t->easy) {
                // Cleared before resuming, because onBody may run inside the next call and set it
                // again.
                t->paused = false;
                curl_easy_pause(t->easy, CURLPAUSE_CONT);  // may take in the kept bytes at once
            }
        int running = 0;
        curl_multi_perform(impl.multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(impl.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Impl::Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // The result code is passed by value, as msg is no longer valid once finish() removes
            // the handle.
            if (t) impl.finish(*t, msg->data.result);
        }
    }
    // Completions run after the bookkeeping: one may start, cancel or even destroy anything.
    std::vector<RequestId> ready;
    // Ids are collected rather than iterators, which a completion could invalidate by cancelling.
    // A request started by a completion isn't in the list and waits for a later poll.
    for (const auto& [id, t] : impl.transfers)
        if (t->finished) ready.push_back(id);
    // This copy keeps the flag readable after the client, and impl with it, is gone.
    const std::shared_ptr<bool> alive = impl.alive;
    size_t called = 0;
    for (RequestId id : ready) {
        auto it = impl.transfers.find(id);
        if (it == impl.transfers.end()) continue;  // cancelled by an earlier completion
        // Taken out of the map before the call, so the callback and its result stay alive even if
        // the completion destroys the client.
        std::unique_ptr<Impl::Transfer> t = std::move(it->second);
        impl.transfers.erase(it);
        ++called;
        if (!t->done) continue;
        try {
            t->done(t->result);
        } catch (const std::exception& e) {
            log::error("HttpClient: the completion of GET " + t->url + " threw: " + e.what());
        } catch (...) {
            log::error("HttpClient: the completion of GET " + t->url + " threw");
        }
        // The client no longer exists, so nothing of impl may be touched; only the local count is
        // returned.
        if (!*alive) break;
    }
    return called;
}

void HttpClient::waitForActivity(long maxMs) {
    if (!impl_->multi || impl_->transfers.empty()) return;
    // A paused transfer might cause no socket activity, so waiting could use up the full time
    // although poll() could resume it.
    for (const auto& [id, t] : impl_->transfers)
        if (t->finished || t->paused) return;  // poll() has work already
    int events = 0;
    // Returns on activity or after maxMs at the latest; a negative wait counts as 0.
    curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(std::max(0L, maxMs)), &events);
}

}  // namespace platform::net

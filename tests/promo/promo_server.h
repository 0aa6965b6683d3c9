#pragma once
// A local HTTP server for the promo tests, on 127.0.0.1 at a port the system picks. Each path
// answers as its route says (a body, a status, a redirect, or a stall until the server stops)
// and counts the requests it got.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "tests/support/local_http_server.h"

namespace promotest {

struct Route {
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    std::string redirectTo;  // a path of this server
    bool stall = false;      // answers nothing until the server stops
};

inline Route body(int status, std::string text, std::string contentType) {
    Route r;
    r.status = status;
    r.body = std::move(text);
    r.contentType = std::move(contentType);
    return r;
}
inline Route redirect(std::string path) {
    Route r;
    r.redirectTo = std::move(path);
    return r;
}
inline Route stall() {
    Route r;
    r.stall = true;
    return r;
}

// The routes can change while the server runs (a newer descriptor, a server that starts to
// fail), so every path goes through one handler over the route table; the shared local server
// does the binding and the serving thread.
class PromoServer {
public:
    PromoServer() {
        server_.raw().Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        // One request per connection: a kept-alive connection would hold up stop() for the
        // server's keep-alive time.
        server_.raw().set_keep_alive_max_count(1);
        server_.start();
    }
    ~PromoServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        server_.stop();
    }

    std::string url(const std::string& path) const { return server_.url(path); }
    void set(const std::string& path, Route route) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(route);
    }
    int hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }
    int totalHits() const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& [path, count] : hits_) n += count;
        return n;
    }

private:
    void answer(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        ++hits_[req.path];
        auto it = routes_.find(req.path);
        if (it == routes_.end()) {
            res.status = 404;
            return;
        }
        const Route route = it->second;
        if (route.stall) {
            wake_.wait_for(lock, std::chrono::seconds(30), [this] { return stopping_; });
            res.status = 204;
            return;
        }
        if (!route.redirectTo.empty()) {
            res.set_redirect(url(route.redirectTo));
            return;
        }
        res.status = route.status;
        res.set_content(route.body, route.contentType);
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
    // Last, so it stops (and joins its thread) before the route table goes.
    testsupport::LocalHttpServer server_;
};

}  // namespace promotest

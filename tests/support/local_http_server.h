#pragma once
// A local HTTP server for tests, on 127.0.0.1 and a port the system picks, serving from a
// thread of its own. Routes are added before start(); stop() (or the destructor) ends it.
//
//   LocalHttpServer server;
//   server.text("/a.json", R"({"Version": 1})");
//   server.start();
//   client.get(server.url("/a.json"), ...);
//
// A stalled route answers only when release() is called or the server stops, so a client's
// timeout can be tested without the test waiting on a clock. Nothing here reaches past the
// loopback address. Needs cpp-httplib (pkg-config cpp-httplib) on the test program.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace testsupport {

class LocalHttpServer {
public:
    LocalHttpServer() = default;
    ~LocalHttpServer() { stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // The server itself, for routes the helpers below do not cover.
    httplib::Server& raw() { return server_; }

    // A body with a Content-Length.
    void text(const std::string& path, std::string body, std::string type = "text/plain") {
        server_.Get(path, [body = std::move(body), type](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, type.c_str());
        });
    }
    void bytes(const std::string& path, std::vector<uint8_t> body, std::string type = "application/octet-stream") {
        text(path, std::string(body.begin(), body.end()), std::move(type));
    }
    // `size` bytes of 'x' sent chunked, with no Content-Length.
    void chunked(const std::string& path, size_t size, size_t chunk = 4096) {
        server_.Get(path, [size, chunk](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [size, chunk](size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= size) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string part(std::min(chunk, size - offset), 'x');
                                                 return sink.write(part.data(), part.size());
                                             });
        });
    }
    void status(const std::string& path, int code) {
        server_.Get(path, [code](const httplib::Request&, httplib::Response& res) {
            res.status = code;
            res.set_content("status " + std::to_string(code), "text/plain");
        });
    }
    // A 302 to `location` (as written: a path or a whole address).
    void redirect(const std::string& path, std::string location) {
        server_.Get(path, [location = std::move(location)](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(location.c_str());
        });
    }
    // Answers nothing until release() or stop(), at most `cap` (a guard, not a timing).
    void stalled(const std::string& path, std::chrono::seconds cap = std::chrono::seconds(20)) {
        server_.Get(path, [this, cap](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            stallChanged_.wait_for(lock, cap, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        stallChanged_.notify_all();
    }

    // Binds and starts serving; false when no port could be had.
    bool start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Until it runs, stop() would not reach it (the port is listening already).
        while (!server_.is_running()) std::this_thread::yield();
        return true;
    }
    void stop() {
        release();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable stallChanged_;
    bool released_ = false;
};

}  // namespace testsupport

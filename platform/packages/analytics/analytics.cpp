/*
 * Writes each progression event as one JSON line, under a single mutex that guards the shared
 * state. addProgressionEvent builds the line, drops it if it alone exceeds the cap, rotates the
 * file when the sum would, then appends. The file is opened and closed for each append and its
 * size read from disk, so an existing file is continued after a restart. Failures end in a log
 * line and a lost event.
 */
#include "platform/packages/analytics/analytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace platform::analytics {

namespace {

struct State {
    std::mutex mutex;
    bool initialized = false;
    std::filesystem::path folder;
    std::uintmax_t maxBytes = kDefaultMaxBytes;
    // Kept by both initialize and shutdown; setClock is what changes it. It is called with the
    // mutex held, so a clock must not call back into the functions here that take the lock.
    WallClock clock;
    bool droppedNoted = false;  // the one line about events before initialize
};

State& state() {
    static State s;
    return s;
}

std::chrono::system_clock::time_point nowFrom(const WallClock& clock) {
    return clock ? clock() : std::chrono::system_clock::now();
}

std::string errnoText(int code) { return code ? std::strerror(code) : "unknown error"; }

// Appends the whole line or reports why not. Plain stdio: it tells errno, streams do not.
bool appendLine(const std::filesystem::path& file, const std::string& line, std::string& error) {
    std::FILE* f = std::fopen(file.c_str(), "ab");
    if (!f) {
        error = errnoText(errno);
        return false;
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // Saved at once because fclose may overwrite errno before the message is built.
    const int writeErrno = errno;
    // Buffered bytes may be written out only here, so a full disk can show up as a failed close
    // after a successful fwrite.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error = errnoText(written ? errno : writeErrno);
        return false;
    }
    return true;
}

// Moves the full file aside so the next line starts a new one.
bool rotate(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::rename(folder / kFileName, folder / kOlderFileName, ec);  // replaces the older file
    if (ec) {
        error = "cannot rotate: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

const char* statusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "unknown";
}

std::string formatTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // floor rounds down before 1970 as well, where a plain cast rounds towards zero: -250 ms
    // becomes second -1 plus 750 ms, printed as 23:59:59.750, not a negative fraction.
    const auto ms = floor<milliseconds>(time);
    const auto secs = floor<seconds>(ms);
    const std::time_t t = system_clock::to_time_t(secs);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // Room for every field at its widest int: a year past 9999 must not cut the stamp short.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>((ms - secs).count()));
    return buffer;
}

void initialize(const std::filesystem::path& dataFolder, std::uintmax_t maxBytes) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (maxBytes == 0) {
        log::error("analytics: a cap of 0 bytes refused; using " + std::to_string(kDefaultMaxBytes));
        maxBytes = kDefaultMaxBytes;
    }
    s.initialized = true;
    s.folder = dataFolder;
    s.maxBytes = maxBytes;
    s.droppedNoted = false;
    log::info("analytics: writing to " + (dataFolder / kFileName).string());
}

bool isInitialized() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.initialized;
}

void shutdown() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.initialized = false;
    s.folder.clear();
    s.maxBytes = kDefaultMaxBytes;
    s.droppedNoted = false;
}

void setClock(WallClock clock) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.clock = std::move(clock);
}

std::filesystem::path currentFile() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.initialized ? s.folder / kFileName : std::filesystem::path();
}

void addProgressionEvent(ProgressionStatus status, std::string_view label) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.initialized) {
        if (!s.droppedNoted) log::info("analytics: not initialised yet; progression events are dropped");
        s.droppedNoted = true;
        return;
    }
    std::string line;
    try {
        nlohmann::ordered_json event;
        event["time"] = formatTime(nowFrom(s.clock));
        event["status"] = statusName(status);
        event["progression"] = std::string(label);
        // -1 keeps the object on one line, which the one-event-a-line format needs; ordered_json
        // keeps the keys in the order set above. The newline counts towards the size checks below.
        line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    } catch (const std::exception& e) {  // the clock is the caller's code
        log::error(std::string("analytics: event dropped: ") + e.what());
        return;
    }
    // Checked before rotation, as an empty file could not hold this line either and rotating would
    // discard the older file for nothing.
    if (line.size() > s.maxBytes) {
        log::error("analytics: an event of " + std::to_string(line.size()) + " bytes is over the cap of " +
                   std::to_string(s.maxBytes) + "; dropped");
        return;
    }

    const std::filesystem::path file = s.folder / kFileName;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::string error;
    // A missing file sets ec, so the size is ignored and appendLine creates the file. With a cap
    // of 1000, 940 + 60 bytes still fit, while 950 + 60 rotate first. If the rename fails, the
    // event is dropped rather than written past the cap.
    if (!ec && size + line.size() > s.maxBytes && !rotate(s.folder, error)) {
        log::error("analytics: " + file.string() + ": " + error + "; event dropped");
        return;
    }
    if (!appendLine(file, line, error)) log::error("analytics: cannot write " + file.string() + ": " + error);
}

}  // namespace platform::analytics

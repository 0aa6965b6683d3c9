/*
 * Sends each line to stderr, the log file and the registered sinks, all held in one process-wide
 * state behind a mutex. write does the stderr and file output under the lock, then calls copies of
 * the sinks after releasing it. The file helpers take the state by reference and expect the caller
 * to hold the lock already.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

namespace platform::log {
namespace {

struct SinkEntry {
    int token;
    Sink sink;
};

struct LogState {
    std::mutex mutex;
    std::vector<SinkEntry> sinks;
    int nextToken = 1;
    bool stderrEnabled = true;
    Level outputLevel = Level::Info;
    std::filesystem::path path;
    std::ofstream file;
    std::uintmax_t fileBytes = 0;
    std::uintmax_t cap = kDefaultFileCap;
    int oldFiles = kDefaultOldFiles;
};

LogState& state() {
    // Created on first use, so logging also works from static initialisers in other files.
    static LogState s;
    return s;
}

std::string_view prefixOf(Level level) {
    switch (level) {
        case Level::Debug: return "debug: ";
        case Level::Info: return "";
        case Level::Error: return "error: ";
    }
    return "";
}

std::filesystem::path numbered(const std::filesystem::path& file, int n) {
    std::filesystem::path p = file;
    // += appends without a separator: "game.log" with n = 1 gives "game.log.1", where / would name
    // a file inside a directory.
    p += ".";
    p += std::to_string(n);
    return p;
}

void openFile(LogState& s, std::ios::openmode mode) {
    s.file.open(s.path, std::ios::out | mode);
    if (!s.file.is_open()) {
        // Prints directly, because error() would try to lock the mutex that is already held.
        std::fprintf(stderr, "error: cannot open log file %s\n", s.path.string().c_str());
        return;
    }
    std::error_code ec;
    // In append mode the lines already in the file count towards the cap; after a truncating open
    // the size is 0.
    const std::uintmax_t size = std::filesystem::file_size(s.path, ec);
    s.fileBytes = ec ? 0 : size;
}

// FILE.(n-1) to FILE.n down to FILE to FILE.1; the oldest beyond the kept count goes.
void rotate(LogState& s) {
    s.file.close();
    std::error_code ec;
    if (s.oldFiles < 1) {
        std::filesystem::remove(s.path, ec);
    } else {
        // Works from the highest number down so that no file is overwritten before it has moved.
        // With oldFiles = 2, FILE.1 replaces FILE.2, then FILE becomes FILE.1. Errors land in ec
        // and are ignored, as the older files may not exist yet.
        for (int k = s.oldFiles - 1; k >= 1; --k) std::filesystem::rename(numbered(s.path, k), numbered(s.path, k + 1), ec);
        std::filesystem::rename(s.path, numbered(s.path, 1), ec);
    }
    openFile(s, std::ios::trunc);
}

void writeToFile(LogState& s, std::string_view prefix, std::string_view message) {
    // A line longer than the whole cap is cut so that one line never breaks it.
    const std::uintmax_t room = s.cap > prefix.size() + 1 ? s.cap - prefix.size() - 1 : 0;
    // With a cap of 100 and the prefix "error: " (7 bytes), room is 92, so prefix, text and
    // newline come to exactly 100.
    if (message.size() > room) message = message.substr(0, room);
    const std::uintmax_t bytes = prefix.size() + message.size() + 1;
    // A line that lands exactly on the cap still fits: at cap 100 with 60 bytes written, 40 more
    // stay and 41 rotate. An empty file is never rotated.
    if (s.fileBytes > 0 && s.fileBytes + bytes > s.cap) rotate(s);
    // rotate may have failed to reopen the file.
    if (!s.file.is_open()) return;
    s.file << prefix << message << '\n';
    s.file.flush();
    s.fileBytes += bytes;
}

}  // namespace

void write(Level level, std::string_view message) {
    LogState& s = state();
    std::vector<SinkEntry> snapshot;
    {
        std::lock_guard lock(s.mutex);
        // Relies on Level being declared from least to most severe.
        if (level >= s.outputLevel) {
            const std::string_view prefix = prefixOf(level);
            if (s.stderrEnabled) {
                // A string_view need not end in a null, so the lengths are passed explicitly.
                std::fprintf(stderr, "%.*s%.*s\n", static_cast<int>(prefix.size()), prefix.data(),
                             static_cast<int>(message.size()), message.data());
            }
            if (s.file.is_open()) writeToFile(s, prefix, message);
        }
        if (s.sinks.empty()) return;
        // A sink may add or remove sinks, or log, while it runs: it gets a copy, unlocked.
        snapshot = s.sinks;
    }
    // A sink removed after the copy was taken can still receive this line.
    for (const SinkEntry& e : snapshot) e.sink(level, message);
}

void debug(std::string_view message) { write(Level::Debug, message); }
void info(std::string_view message) { write(Level::Info, message); }
void error(std::string_view message) { write(Level::Error, message); }

int addSink(Sink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Tokens count up and are not handed out again, so an old token cannot remove a newer sink.
    int token = s.nextToken++;
    s.sinks.push_back({token, std::move(sink)});
    return token;
}

void removeSink(int token) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [token](const SinkEntry& e) { return e.token == token; });
}

void setOutputLevel(Level level) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.outputLevel = level;
}

Level outputLevel() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.outputLevel;
}

std::optional<Level> levelNamed(std::string_view name) {
    if (name == "debug") return Level::Debug;
    if (name == "info") return Level::Info;
    if (name == "error") return Level::Error;
    return std::nullopt;
}

void setFile(const std::filesystem::path& file, std::uintmax_t cap, int oldFiles) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // An ofstream that is already open would refuse a second open.
    if (s.file.is_open()) s.file.close();
    s.path = file;
    s.fileBytes = 0;
    // A cap of 0 means the default and not "no limit"; with no old files kept, rotation deletes
    // the full file.
    s.cap = cap > 0 ? cap : kDefaultFileCap;
    s.oldFiles = oldFiles < 0 ? 0 : oldFiles;
    if (file.empty()) return;
    // Earlier runs' lines stay: the cap, not the start of a run, decides when they move on.
    openFile(s, std::ios::app);
}

void setStderrEnabled(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

}  // namespace platform::log

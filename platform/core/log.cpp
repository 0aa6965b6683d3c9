#include "platform/core/log.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace platform::log {
namespace {

struct SinkEntry {
    int token;
    Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextToken = 1;
    bool stderrEnabled = true;
    std::ofstream file;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void write(Level level, std::string_view message) {
    LogState& s = state();
    const char* prefix = level == Level::Error ? "error: " : "";
    if (s.stderrEnabled) {
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    }
    if (s.file.is_open()) {
        s.file << prefix << message << '\n';
        s.file.flush();
    }
    if (s.sinks.empty()) return;
    // A sink may add or remove sinks while it runs; walk a copy.
    std::vector<SinkEntry> snapshot = s.sinks;
    for (const SinkEntry& e : snapshot) e.sink(level, message);
}

void info(std::string_view message) { write(Level::Info, message); }
void error(std::string_view message) { write(Level::Error, message); }

int addSink(Sink sink) {
    LogState& s = state();
    int token = s.nextToken++;
    s.sinks.push_back({token, std::move(sink)});
    return token;
}

void removeSink(int token) {
    auto& sinks = state().sinks;
    std::erase_if(sinks, [token](const SinkEntry& e) { return e.token == token; });
}

void setFile(const std::filesystem::path& file) {
    LogState& s = state();
    if (s.file.is_open()) s.file.close();
    if (file.empty()) return;
    s.file.open(file, std::ios::out | std::ios::trunc);
    if (!s.file.is_open()) {
        std::fprintf(stderr, "error: cannot open log file %s\n", file.string().c_str());
    }
}

void setStderrEnabled(bool enabled) { state().stderrEnabled = enabled; }

}  // namespace platform::log

#pragma once
// Collects the log lines written while it lives: the error lines (the default), the info lines,
// or every line. The lines read like a list of strings, and a few searches say what was logged.
//
//   LogCapture errors;                          // error lines only
//   LogCapture infos{LogCapture::Keep::Info};
//   EXPECT_TRUE(errors.contains("store.db")) << errors.text();

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace testsupport {

class LogCapture {
public:
    enum class Keep { Errors, Info, Every };

    explicit LogCapture(Keep keep = Keep::Errors) : keep_(keep) {
        token_ = platform::log::addSink([this](platform::log::Level level, std::string_view text) {
            if (kept(level)) lines.emplace_back(text);
        });
    }
    ~LogCapture() { platform::log::removeSink(token_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The kept lines, in the order they were logged.
    std::vector<std::string> lines;

    bool empty() const { return lines.empty(); }
    size_t size() const { return lines.size(); }
    const std::string& operator[](size_t k) const { return lines[k]; }
    std::vector<std::string>::const_iterator begin() const { return lines.begin(); }
    std::vector<std::string>::const_iterator end() const { return lines.end(); }
    void clear() { lines.clear(); }

    // How many lines contain `part`.
    int count(std::string_view part) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    bool contains(std::string_view part) const { return count(part) > 0; }
    // Whether one line contains every one of the pieces.
    bool hasLine(std::initializer_list<std::string_view> pieces) const {
        for (const std::string& l : lines) {
            bool all = true;
            for (std::string_view piece : pieces) all = all && l.find(piece) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    // The lines for a failure message, one per line.
    std::string text() const {
        if (lines.empty()) return "(nothing logged)\n";
        std::string t;
        for (const std::string& l : lines) t += l + "\n";
        return t;
    }

private:
    bool kept(platform::log::Level level) const {
        switch (keep_) {
            case Keep::Errors: return level == platform::log::Level::Error;
            case Keep::Info: return level == platform::log::Level::Info;
            case Keep::Every: return true;
        }
        return true;
    }

    Keep keep_;
    int token_ = 0;
};

}  // namespace testsupport

#pragma once
// What every test program shares: the error lines logged while a test runs, and comparisons of
// positions and rotations that say how far apart they are.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/quat.h"
#include "platform/core/vec3.h"

namespace testsupport {

// Collects the error lines logged while it lives.
class ErrorLog {
public:
    ErrorLog() {
        token_ = platform::log::addSink([this](platform::log::Level level, std::string_view text) {
            if (level == platform::log::Level::Error) lines.emplace_back(text);
        });
    }
    ~ErrorLog() { platform::log::removeSink(token_); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    int count(std::string_view part) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    bool contains(std::string_view part) const { return count(part) > 0; }
    std::string text() const {
        std::string t;
        for (const std::string& l : lines) t += l + "\n";
        return t;
    }
    std::vector<std::string> lines;

private:
    int token_ = 0;
};

inline ::testing::AssertionResult near(platform::Vec3 actual, platform::Vec3 expected, float tolerance = 1e-4f) {
    if (platform::Vec3::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    std::ostringstream s;
    s << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
    return ::testing::AssertionFailure() << s.str();
}

inline ::testing::AssertionResult near(platform::Quat actual, platform::Quat expected, float degrees = 0.01f) {
    const float a = platform::Quat::angle(actual, expected);
    if (a <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the rotations differ by " << a << " degrees";
}

}  // namespace testsupport

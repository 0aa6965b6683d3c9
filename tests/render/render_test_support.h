#pragma once
// Shared by the render tests: type registration once, a world per test, the test content
// folder, error capture and tolerant vector comparison.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/render/render_types.h"
#include "platform/scene/content_files.h"

namespace rendertest {

using platform::GameObject;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

inline void ensureRenderTestTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::TypeRegistry& r = platform::registry();
        if (!r.find("GameObject")) platform::registerCoreTypes(r);
        platform::registerRenderTypes(r);
    });
}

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
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    int token_ = 0;
};

inline ::testing::AssertionResult near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    if (Vec3::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    std::ostringstream s;
    s << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
    return ::testing::AssertionFailure() << s.str();
}

class RenderTest : public testing::Test {
protected:
    void SetUp() override {
        ensureRenderTestTypes();
        platform::log::setStderrEnabled(false);
        world = std::make_unique<platform::World>();
        files = std::make_unique<platform::ContentFiles>(CC_TEST_DATA_DIR);
    }
    void TearDown() override {
        world.reset();
        platform::log::setStderrEnabled(true);
    }
    void frames(int n, double dt = 0.125) {
        for (int k = 0; k < n; ++k) world->runFrame(dt);
    }

    ErrorLog errors;
    std::unique_ptr<platform::World> world;
    std::unique_ptr<platform::ContentFiles> files;
};

}  // namespace rendertest

#pragma once
// Shared by the render tests: type registration once, a world per test, the test content
// folder, error capture and tolerant vector comparison.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/render/render_types.h"
#include "platform/scene/content_files.h"
#include "tests/support/test_support.h"

namespace rendertest {

using platform::GameObject;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

inline void ensureRenderTestTypes() {
    platform::registerCoreTypes(platform::registry());
    platform::registerRenderTypes(platform::registry());
}

using testsupport::ErrorLog;

using testsupport::near;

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

#pragma once
// Shared by the render tests: type registration once, the world fixture, the test content
// folder, the logged errors and tolerant vector comparison.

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
#include "platform/scene/scene_manager.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_support.h"
#include "tests/support/world_fixture.h"

namespace rendertest {

using platform::GameObject;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

inline void ensureRenderTestTypes() {
    platform::registerCoreTypes(platform::registry());
    platform::registerRenderTypes(platform::registry());
}

using testsupport::LogCapture;

using testsupport::near;

// Frames of an eighth of a second unless a test says otherwise.
class RenderTest : public testsupport::WorldFixture {
protected:
    RenderTest() { frameTime = 0.125; }
    void SetUp() override {
        ensureRenderTestTypes();
        files = std::make_unique<platform::ContentFiles>(CC_TEST_DATA_DIR);
    }

    LogCapture errors;
    std::unique_ptr<platform::ContentFiles> files;
};

// The same with the test data's build list: scenes load by name.
class RenderSceneTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        scenes = std::make_unique<platform::SceneManager>(*world, CC_TEST_DATA_DIR);
        scenes->loadBuildList();
    }
    void TearDown() override {
        scenes.reset();
        RenderTest::TearDown();
    }
    std::unique_ptr<platform::SceneManager> scenes;
};

}  // namespace rendertest

#pragma once
// The fixture of every test that runs a world: a fresh world per test with the engine core's
// types registered, the expected errors kept off the terminal, frames of a fixed time, and the
// test's objects destroyed again before the next test.
//
// The world exists from the fixture's construction, so a derived fixture may build its
// subsystems from it right in its members (`platform::Input input{*world};`). TearDown destroys
// the scene and the kept-alive objects while those subsystems still exist; the world itself
// goes last, after the derived fixture's members.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"

namespace testsupport {

// Registers the engine core's types (GameObject, Transform, ...) once per test program.
inline void registerCoreTypesOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::TypeRegistry& r = platform::registry();
        if (!r.find("GameObject")) platform::registerCoreTypes(r);
    });
}

class WorldFixture : public testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    WorldFixture() {
        registerCoreTypesOnce();
        platform::log::setStderrEnabled(false);
        world = std::make_unique<platform::World>();
    }
    ~WorldFixture() override {
        world.reset();
        platform::log::setStderrEnabled(true);
    }

    void TearDown() override {
        if (!world) return;
        world->clearScene();
        for (platform::GameObject* root : std::vector<platform::GameObject*>(world->keepAliveRoots()))
            world->destroy(root);
        world->flushDestroyed();
    }

    // Frames of `frameTime` unless a test says otherwise.
    void frame() { world->runFrame(frameTime); }
    void frame(double dt) { world->runFrame(dt); }
    void frames(int n) { frames(n, frameTime); }
    void frames(int n, double dt) {
        for (int k = 0; k < n; ++k) world->runFrame(dt);
    }
    // The whole frames that `s` seconds take (rounded to the nearest).
    void seconds(double s) {
        const long n = std::lround(s / frameTime);
        for (long k = 0; k < n; ++k) world->runFrame(frameTime);
    }

    double frameTime = kFrame;
    std::unique_ptr<platform::World> world;
};

}  // namespace testsupport

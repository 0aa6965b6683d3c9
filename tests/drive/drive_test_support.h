#pragma once
// Shared by the drive component tests: a world with input, the virtual axes and buttons and
// physics, flat or rough ground, and the tanker truck and its trailer built in code the way
// the vehicle prefabs build them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/terrain_data.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/packages/drive/drive_types.h"
#include "platform/packages/drive/trailer_coupling.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "platform/packages/drive/vehicle_tuning.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/content_files.h"
#include "tests/support/world_fixture.h"

namespace drivetest {

using platform::GameObject;
using platform::Vec3;
using platform::VehicleController;

void ensureDriveTypes();
platform::VehicleTuning* vehicleTuning(const std::string& path);

// The level, heading of a transform in degrees (positive turns right, to +X).
inline float heading(const platform::Transform& t) {
    const Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * 57.2957795f;
}

// Frames at 60 per second: three physics steps every five frames.
class DriveTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        ensureDriveTypes();
        input = std::make_unique<platform::Input>(*world);
        virtualInput = std::make_unique<platform::VirtualInput>(*world, *input);
        physics = std::make_unique<platform::PhysicsWorld>(*world);
    }

    // Runs frames until `done` or `limit` seconds; returns the seconds taken, -1 when never.
    template <class F>
    float secondsUntil(float limit, F&& done) {
        for (int k = 1; k <= static_cast<int>(limit * 60); ++k) {
            world->runFrame(1.0 / 60.0);
            if (done()) return k / 60.0f;
        }
        return -1;
    }

    GameObject* flatGround() {
        GameObject* g = world->createObject("Ground");
        g->transform().setPosition({0, -1, 0});
        g->addComponent<platform::BoxCollider>()->size = {4000, 2, 4000};
        return g;
    }
    // A heightfield of rolling bumps (amplitude metres, wavelength metres) centred on the origin.
    GameObject* roughGround(float amplitude, float wavelength, float size = 1600) {
        const int n = static_cast<int>(size) + 1;
        std::vector<float> h(static_cast<size_t>(n) * n);
        const float k = 2 * 3.14159265f / wavelength;
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                h[static_cast<size_t>(z) * n + x] =
                    amplitude * (std::sin(x * k) * std::sin(z * k * 0.8f) + 0.5f * std::sin(x * k * 2.3f + 1.0f));
        terrain = std::make_unique<platform::TerrainData>();
        std::string error;
        EXPECT_TRUE(terrain->setGrid(n, n, std::move(h), &error)) << error;
        EXPECT_TRUE(terrain->setSize({size, size}, &error)) << error;
        GameObject* g = world->createObject("Terrain");
        g->transform().setPosition({-size / 2, 0, -size / 2});
        g->addComponent<platform::TerrainCollider>()->terrainData = terrain.get();
        return g;
    }

    // The tanker truck: body, box, controller. Origin 1.5 m up puts the wheels on flat ground.
    platform::VehicleController* truck(Vec3 at = {0, 1.5f, 0}, float yaw = 0, const char* file = "vehicles/tanker_truck.json") {
        GameObject* o = world->createDetached("Truck");
        o->transform().setPositionAndRotation(at, platform::Quat::euler(0, yaw, 0));
        o->addComponent<platform::Rigidbody>();
        o->addComponent<platform::BoxCollider>()->size = {2.4f, 1.8f, 7.2f};
        auto* v = o->addComponent<platform::VehicleController>();
        v->tuning = vehicleTuning(file);
        world->attachToScene(o);
        return v;
    }
    // The tanker trailer behind `tractor`, as a scene root or (as the vehicle prefabs have it)
    // as a child of the tractor.
    platform::TrailerCoupling* trailer(platform::VehicleController* tractor, bool child = false) {
        GameObject* o = world->createDetached("Trailer");
        const platform::VehicleTuning* tt = vehicleTuning("vehicles/trailer.json");
        o->transform().setPositionAndRotation(tractor->hitchWorld() - tractor->transform().rotation() * tt->kingpin,
                                              tractor->transform().rotation());
        o->addComponent<platform::Rigidbody>();
        o->addComponent<platform::BoxCollider>()->size = {2.5f, 2.0f, 10.0f};
        auto* c = o->addComponent<platform::TrailerCoupling>();
        c->tuning = vehicleTuning("vehicles/trailer.json");
        if (child)
            o->transform().setParent(&tractor->transform(), true);
        else
            c->tractor = tractor;
        if (!child) world->attachToScene(o);
        return c;
    }

    std::unique_ptr<platform::Input> input;
    std::unique_ptr<platform::VirtualInput> virtualInput;
    std::unique_ptr<platform::PhysicsWorld> physics;
    std::unique_ptr<platform::TerrainData> terrain;
};

}  // namespace drivetest

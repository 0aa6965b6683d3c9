/*
 * Puts a Minimap on one object, gives it a second object as its target, and checks where a frame
 * leaves the map's transform.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/packages/minimap/minimap.h"
#include "tests/support/world_fixture.h"

namespace {

using MinimapTest = testsupport::WorldFixture;

TEST_F(MinimapTest, FollowsItsTargetFromAboveAfterTheFrame) {
    platform::GameObject* truck = world->createObject("Truck");
    auto* map = world->createObject("MapCamera")->addComponent<platform::Minimap>();
    world->runFrame(1.0 / 60);
    EXPECT_EQ(map->transform().position(), (platform::Vec3{0, 0, 0})) << "no target, no move";

    map->SetTarget(truck);
    map->height = 50;
    truck->transform().setPosition({10, 2, -5});
    truck->transform().setEulerAngles({0, 90, 0});
    world->runFrame(1.0 / 60);
    const platform::Vec3 p = map->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    // The target's y of 2 plus the height of 50; x and z are taken over as they are.
    EXPECT_NEAR(p.y, 52, 1e-4);
    EXPECT_NEAR(p.z, -5, 1e-4);
    const platform::Vec3 forward = map->transform().forward();
    EXPECT_NEAR(forward.y, -1, 1e-4) << "looks straight down";
    // A yaw of 90 degrees turns the truck's nose from +Z to +X, and that direction becomes the top
    // of the map.
    EXPECT_NEAR(map->transform().up().x, 1, 1e-4) << "the map turns with the truck's heading";
}

}  // namespace

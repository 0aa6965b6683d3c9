// The flying tanker as the trucks carry it: every truck template's ObjectToFly is it, and an
// instance has the wiring flight relies on (no gravity until landing, wings with flames and
// tweens, its own arrow, the explosion, the ground ray on the terrain's layer).

#include <gtest/gtest.h>

#include <string>

#include "level/trigger_object.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/packages/tween/rotation_tween.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "tests/support/game_world_fixture.h"
#include "vehicle/car_controller.h"
#include "vehicle/particil_controller.h"

namespace {

using platform::GameObject;

// Loads the real vehicle prefabs from the content directory and checks the links that flight
// follows through them. One test compares the prefabs with each other without putting them into
// the world. The other spawns a copy of the flying tanker, runs a frame and looks at its parts.
// The physics world is installed in the constructor, before anything with a rigidbody is loaded.
class FlyingVehiclePrefabTest : public testsupport::GameWorldFixture {
protected:
    FlyingVehiclePrefabTest() { platform::PhysicsWorld::install(*world); }

    // Declared before the asset cache, which is constructed from it.
    platform::ContentFiles files{CC_CONTENT_DIR};
    platform::AssetCache assets{files};
};

TEST_F(FlyingVehiclePrefabTest, EveryTruckFliesTheSameFlyingTanker) {
    // The check below compares pointers, so it relies on the cache giving the same object for this
    // path whether it is asked for directly or reached through a truck's ObjectToFly.
    GameObject* flyer = assets.prefab(*world, "prefabs/vehicles/flying_tanker.json");
    ASSERT_NE(flyer, nullptr);
    for (const char* truck : {"tanker_truck", "small_truck", "pickup", "flagship"}) {
        GameObject* prefab = assets.prefab(*world, std::string("prefabs/vehicles/") + truck + ".json");
        ASSERT_NE(prefab, nullptr) << truck;
        const auto* router = prefab->getComponent<TriggerObject>();
        ASSERT_NE(router, nullptr) << truck;
        EXPECT_EQ(router->ObjectToFly.get(), flyer) << truck;
    }
}

TEST_F(FlyingVehiclePrefabTest, AnInstanceIsWiredForFlight) {
    GameObject* prefab = assets.prefab(*world, "prefabs/vehicles/flying_tanker.json");
    ASSERT_NE(prefab, nullptr);
    GameObject* flyer = world->instantiate(*prefab, {0, 50, 0}, platform::Quat::identity());
    // Lets the copy go through a frame first, so the checks see it as it is in flight and not just
    // as it was loaded.
    frame();
    EXPECT_EQ(flyer->tag(), "Player") << "checkpoints and zones count it";
    const auto* body = flyer->getComponent<platform::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->useGravity);
    const auto* car = flyer->getComponent<CarController>();
    ASSERT_NE(car, nullptr);
    // Looks at bit 0 alone, so the mask may include further layers without failing here.
    EXPECT_EQ(car->layer & 1, 1) << "the ground ray sees layer 0, the terrain's";
    for (const GameObject* part : {car->flyWings.get(), car->arrow.get(), car->explesionPartical.get()}) {
        ASSERT_NE(part, nullptr);
        // A reference still leading to the prefab's own part would fail here, and flight would
        // then switch parts of the template instead of the copy's.
        EXPECT_TRUE(part->transform().isChildOf(flyer->transform()));
    }
    EXPECT_FALSE(car->explesionPartical->activeSelf());
    EXPECT_TRUE(car->flyWings->activeSelf());
    const auto* flames = car->flyWings->getComponent<ParticilController>();
    ASSERT_NE(flames, nullptr);
    EXPECT_NE(flames->fireparticleLeft.get(), nullptr);
    EXPECT_NE(flames->fireparticlRight.get(), nullptr);
    const auto tweens = car->flyWings->getComponentsInChildren<platform::RotationTween>(true);
    // The exact count also keeps the loop below from passing on an empty list.
    ASSERT_EQ(tweens.size(), 2u);
    for (const auto* t : tweens) EXPECT_TRUE(t->enabled()) << "the wings flap in flight";
}

}  // namespace

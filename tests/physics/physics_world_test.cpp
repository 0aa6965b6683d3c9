// The physics world's own life: one per World, found from its components' world, joined by
// components enabled before it existed, and torn down with its World.

#include <memory>
#include <stdexcept>

#include "physics_test_support.h"

namespace physicstest {
namespace {

using platform::GameObject;
using platform::PhysicsWorld;
using platform::Vec3;

TEST(PhysicsWorldLifeTest, OnePerWorldFoundFromTheWorldAndOwnedByItWhenInstalled) {
    ensureTypes();
    platform::log::setStderrEnabled(false);
    {
        auto world = std::make_unique<platform::World>();
        EXPECT_EQ(PhysicsWorld::of(*world), nullptr);
        EXPECT_THROW(PhysicsWorld::current(), std::logic_error);
        PhysicsWorld& physics = PhysicsWorld::install(*world);
        EXPECT_EQ(&PhysicsWorld::install(*world), &physics);
        EXPECT_EQ(PhysicsWorld::of(*world), &physics);
        EXPECT_EQ(&PhysicsWorld::current(), &physics);
        EXPECT_THROW(PhysicsWorld{*world}, std::logic_error);

        // A live scene with an overlap going: the world takes it all down, colliders first.
        GameObject* zone = world->createObject("Zone");
        zone->addComponent<platform::BoxCollider>()->isTrigger = true;
        // Moved in whole: GCC 12 takes the in-place copy of a one-letter literal for an overlap (-Wrestrict).
        zone->addComponent<Listener>()->label = std::string("Z");
        GameObject* crate = world->createObject("Crate");
        crate->addComponent<platform::Rigidbody>();
        crate->addComponent<platform::BoxCollider>();
        journal().clear();
        world->runFrame(0.02);
        ASSERT_EQ(journal().size(), 1u) << testing::PrintToString(journal());  // the zone's enter
        world.reset();
    }
    platform::log::setStderrEnabled(true);
}

// A world without a physics world until the test makes one.
class LateWorldTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        ensureTypes();
        journal().clear();
    }
    std::unique_ptr<PhysicsWorld> physics;
};

TEST_F(LateWorldTest, ComponentsEnabledBeforeThePhysicsWorldJoinIt) {
    GameObject* floor = world->createObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<platform::BoxCollider>()->size = {10, 1, 10};
    GameObject* crate = world->createObject("Crate");
    crate->transform().setPosition({0, 3, 0});
    auto* body = crate->addComponent<platform::Rigidbody>();
    crate->addComponent<platform::BoxCollider>();
    EXPECT_FALSE(body->physicsWorld());
    physics = std::make_unique<PhysicsWorld>(*world);
    EXPECT_EQ(body->physicsWorld(), physics.get());
    EXPECT_TRUE(floor->getComponent<platform::Collider>()->isSimulated());
    for (int k = 0; k < 150; ++k) world->runFrame(0.02);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    // Without its physics world a body stays where it is and ignores forces.
    physics.reset();
    EXPECT_FALSE(body->physicsWorld());
    body->addForce({0, 1000, 0}, platform::ForceMode::VelocityChange);
    world->runFrame(0.02);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace physicstest

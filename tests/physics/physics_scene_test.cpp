// Physics components built from scene data: their registered fields, a terrain asset
// referenced by path, and the simulation running on what the scene describes.

#include <memory>

#include "physics_test_support.h"
#include "platform/core/type_registry.h"
#include "platform/physics/constant_force.h"
#include "platform/physics/nav_agent.h"
#include "platform/scene/scene_manager.h"

namespace physicstest {
namespace {

using platform::Vec3;

class PhysicsSceneTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        scenes = std::make_unique<platform::SceneManager>(*world, CC_TEST_DATA_DIR "/content");
        scenes->loadBuildList();
        scenes->setDeterministic(true);
        scenes->loadNow("Yard");
    }
    void TearDown() override {
        scenes.reset();
        PhysicsTest::TearDown();
    }
    std::unique_ptr<platform::SceneManager> scenes;
};

TEST_F(PhysicsSceneTest, SceneFieldsReachTheSimulation) {
    // The truck: a kinematic body whose cab carries a solid box and a trigger.
    auto* truck = rb(world->find("/Truck"));
    ASSERT_TRUE(truck);
    EXPECT_TRUE(truck->isKinematic);
    const auto boxes = world->find("/Truck/Cab")->getComponents<platform::BoxCollider>();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->size, (Vec3{2, 2, 3}));
    EXPECT_TRUE(boxes[1]->isTrigger);
    EXPECT_EQ(boxes[0]->attachedRigidbody(), truck);

    // The ground is the terrain asset, 10 m left of and 5 m behind the origin.
    auto* ground = world->find("/Ground")->getComponent<platform::TerrainCollider>();
    ASSERT_TRUE(ground->terrainData);
    const auto onGround = physics->raycast({3, 50, 2}, Vec3::down());
    ASSERT_TRUE(onGround);
    EXPECT_EQ(onGround->collider, ground);
    EXPECT_NEAR(onGround->point.y, ground->terrainData->heightAt(13, 7), 1e-3f);

    // The ramp: a rounded box mesh turned 45 degrees, 1 m high.
    const auto onRamp = physics->raycast({20, 10, 20}, Vec3::down());
    ASSERT_TRUE(onRamp);
    EXPECT_EQ(onRamp->collider->gameObject().name(), "Ramp");
    EXPECT_NEAR(onRamp->point.y, 0.5f, 1e-3f);

    // The barrel's constant force holds it up against gravity (200 kg at 9.81 m/s²).
    const float barrelY = world->find("/Barrel")->transform().position().y;
    auto* walker = world->find("/Walker")->getComponent<platform::NavAgent>();
    EXPECT_EQ(walker->destination, (Vec3{-5, 0, 10}));
    for (int k = 0; k < 120; ++k) world->runFrame(1.0 / 60.0);
    EXPECT_NEAR(world->find("/Barrel")->transform().position().y, barrelY, 1e-3f);
    EXPECT_FLOAT_EQ(rb(world->find("/Barrel"))->mass, 200);
    // The walker walked 4 m of the 6 towards its destination in 2 s.
    EXPECT_NEAR(walker->transform().position().z, 8, 1e-3f);
}

TEST_F(PhysicsSceneTest, PhysicsTypesAreRegisteredWithTheirFields) {
    const platform::TypeRegistry& r = platform::registry();
    struct Expect {
        const char* type;
        const char* field;
    };
    for (const Expect& e : {Expect{"Rigidbody", "mass"}, Expect{"Rigidbody", "isKinematic"}, Expect{"Rigidbody", "velocity"},
                            Expect{"Rigidbody", "centerOfMass"}, Expect{"BoxCollider", "isTrigger"},
                            Expect{"BoxCollider", "size"}, Expect{"SphereCollider", "radius"},
                            Expect{"CapsuleCollider", "direction"}, Expect{"MeshCollider", "convex"},
                            Expect{"MeshCollider", "primitive"}, Expect{"TerrainCollider", "terrainData"},
                            Expect{"ConstantForce", "relativeForce"}, Expect{"NavAgent", "stoppingDistance"},
                            Expect{"NavAgent", "isStopped"}}) {
        const platform::TypeInfo* t = r.find(e.type);
        ASSERT_TRUE(t) << e.type;
        EXPECT_TRUE(t->findField(e.field)) << e.type << "." << e.field;
    }
    EXPECT_TRUE(r.find("NavAgent")->findOp("SetDestination", 1));
    EXPECT_TRUE(r.find("Rigidbody")->findOp("AddForce", 2));
    EXPECT_TRUE(r.find("BoxCollider")->isA(*r.find("Collider")));
}

}  // namespace
}  // namespace physicstest

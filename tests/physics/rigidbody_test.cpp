// Rigidbodies: poses written back, kinematic hold and release, forces, drag, constant forces,
// collisions and compound shapes from child colliders.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "physics_test_support.h"
#include "platform/physics/constant_force.h"

namespace physicstest {
namespace {

using platform::ForceMode;
using platform::GameObject;
using platform::Rigidbody;
using platform::Vec3;

// Small scenes are built from the shared fixture's helpers, run for a fixed number of 0.02 s
// steps, and compared with values worked out by hand. Control passes back and forth: a test writes
// transforms or Rigidbody fields, steps() lets the simulation take them up, and the test reads the
// pose and velocity that result. Free-flight tests use tight tolerances because their result has a
// closed form, while contact tests allow a few centimetres for the solver. Several expectations
// depend on the exact step count, so changing one means recomputing the other.
class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, ADynamicBodyFallsUnderGravityAndItsTransformFollows) {
    GameObject* crate = bodyBox("Crate", {0, 10, 0}, {1, 1, 1});
    steps(50);  // one second
    // Semi-implicit Euler: y = 10 - g dt² (1 + 2 + ... + 50).
    const float g = 9.81f, dt = 0.02f;
    // The sum 1 + ... + 50 is 50 * 51 / 2 = 1275, which gives about 4.997. The continuous formula
    // g t² / 2 would give 5.095, far outside the tolerance, so this pins the integration order as
    // well as gravity.
    EXPECT_NEAR(crate->transform().position().y, 10 - g * dt * dt * 1275, 1e-3f);
    EXPECT_NEAR(rb(crate)->velocity().y, -g, 1e-3f);
}

TEST_F(RigidbodyTest, ADynamicBodyComesToRestOnAFloor) {
    staticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* crate = bodyBox("Crate", {0, 3, 0}, {1, 1, 1});
    crate->transform().setEulerAngles({0, 30, 0});
    steps(150);
    // The floor's top is at y = 0 (centre -0.5, height 1), so a unit box rests with its centre at
    // 0.5. The yaw must survive the landing too.
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate->transform().eulerAngles().y, 30, 0.5f);
    EXPECT_NEAR(rb(crate)->velocity().magnitude(), 0, 0.05f);
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
    GameObject* crate = bodyBox("Crate", {0, 0, 0}, {1, 1, 1}, false, false);
    rb(crate)->setVelocity({1, 0, 0});
    steps(5);
    crate->transform().setPosition({100, 7, 0});
    steps(1);
    // One step at 1 m/s adds 0.02 to the new position. A lost teleport would leave x near 0.12,
    // and a teleport that cleared the velocity would leave it at exactly 100.
    EXPECT_NEAR(crate->transform().position().x, 100.02f, 1e-4f);
    EXPECT_NEAR(crate->transform().position().y, 7, 1e-5f);
    EXPECT_NEAR(rb(crate)->velocity().x, 1, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicHoldsTheBodyWhereItsTransformIsAndReleaseLetsItFall) {
    GameObject* crate = bodyBox("Crate", {0, 10, 0}, {1, 1, 1});
    steps(20);
    // Twenty steps give about -3.92 m/s. Without this speed the zero velocity checked below would
    // prove nothing.
    ASSERT_LT(rb(crate)->velocity().y, -3);
    // Made kinematic in the middle of a fall: held where its transform is, at rest.
    crate->transform().setPosition({0, 8, 0});
    rb(crate)->isKinematic = true;
    steps(1);
    EXPECT_EQ(rb(crate)->velocity(), Vec3::zero());
    EXPECT_EQ(rb(crate)->angularVelocity(), Vec3::zero());
    steps(50);
    // Compared exactly: holding the body must not let rounding or leftover motion creep into the
    // transform.
    EXPECT_EQ(crate->transform().position(), (Vec3{0, 8, 0}));
    // Released: a dynamic body again, from rest.
    rb(crate)->isKinematic = false;
    steps(1);
    // One step's worth of gravity, -0.1962 m/s, shows that the speed from before the hold is not
    // restored.
    EXPECT_NEAR(rb(crate)->velocity().y, -9.81f * 0.02f, 1e-4f);
    // Together with the step above this makes 50 steps from rest, hence 1275 again in the expected
    // height.
    steps(49);
    EXPECT_NEAR(crate->transform().position().y, 8 - 9.81f * 0.0004f * 1275, 1e-3f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    staticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    // The last argument makes the plough kinematic. Its front starts at x = -2.5, two metres short
    // of the crate's near face at -0.5, so contact begins around k = 40.
    GameObject* plough = bodyBox("Plough", {-3, 1, 0}, {1, 2, 4}, true);
    GameObject* crate = bodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
    rb(crate)->mass = 10;
    steps(10);
    const float crateStart = crate->transform().position().x;
    for (int k = 0; k < 100; ++k) {
        plough->transform().setPosition({-3 + 0.05f * k, 1, 0});  // 2.5 m/s
        steps(1);
        // Exact equality, because the step must not write a simulated pose back over a kinematic
        // body's transform.
        EXPECT_EQ(plough->transform().position().x, -3 + 0.05f * k);
    }
    // No velocity was ever set on the plough; it comes from the transform's movement, 0.05 m per
    // 0.02 s step.
    EXPECT_NEAR(rb(plough)->velocity().x, 2.5f, 1e-3f);
    // The plough's front reached x = 2.45; the crate was pushed ahead of it.
    EXPECT_GT(crate->transform().position().x, crateStart + 2.0f);
    // The plough's front plus the crate's half width, less 5 cm allowed for overlap in the
    // contact.
    EXPECT_GE(crate->transform().position().x, 2.45f + 0.5f - 0.05f);
}

// One row per force mode. The four expected speeds, 0.04, 0.08, 2 and 4, all differ, so swapping
// two modes or dropping the mass or time factor fails.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float velocityAfterOneStep;  // for (4, 0, 0) on a 2 kg body, 0.02 s step
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }


class ForceModeTest : public RigidbodyTest, public testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, EachModeChangesVelocityAsDocumented) {
    const ForceCase& c = GetParam();
    GameObject* puck = bodyBox("Puck", {0, 0, 0}, {1, 1, 1}, false, false);
    rb(puck)->mass = 2;
    steps(1);
    rb(puck)->addForce({4, 0, 0}, c.mode);
    steps(1);
    EXPECT_NEAR(rb(puck)->velocity().x, c.velocityAfterOneStep, 1e-5f) << c.name;
    steps(1);  // continuous modes last one step; nothing carries over
    EXPECT_NEAR(rb(puck)->velocity().x, c.velocityAfterOneStep, 1e-5f) << c.name;
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         testing::Values(ForceCase{"Force", ForceMode::Force, 4.0f / 2 * 0.02f},
                                         ForceCase{"Acceleration", ForceMode::Acceleration, 4 * 0.02f},
                                         ForceCase{"Impulse", ForceMode::Impulse, 4.0f / 2},
                                         ForceCase{"VelocityChange", ForceMode::VelocityChange, 4}),
                         [](const testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, RelativeForcesAndTorquesUseTheBodysAxes) {
    GameObject* puck = bodyBox("Puck", {0, 0, 0}, {1, 1, 1}, false, false);
    puck->transform().setEulerAngles({0, 90, 0});  // forward is +X
    steps(1);
    rb(puck)->addRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    rb(puck)->addRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);  // local right is -Z
    // Read without a step in between: a VelocityChange shows in the velocity at once. Mass and
    // inertia play no part, so a unit input gives a unit result.
    EXPECT_NEAR(rb(puck)->velocity().x, 1, 1e-5f);
    EXPECT_NEAR(rb(puck)->velocity().z, 0, 1e-5f);
    EXPECT_NEAR(rb(puck)->angularVelocity().z, -1, 1e-5f);
}

TEST_F(RigidbodyTest, DragScalesVelocityByOneOverOnePlusDragTimesStepEachStep) {
    GameObject* sled = bodyBox("Sled", {0, 0, 0}, {1, 1, 1}, false, false);
    GameObject* free = bodyBox("Free", {0, 5, 0}, {1, 1, 1}, false, false);
    rb(sled)->drag = 2;
    rb(sled)->angularDrag = 1;
    // Set explicitly so that the unchanged spin below does not depend on the field's default.
    rb(free)->angularDrag = 0;
    for (GameObject* o : {sled, free}) {
        rb(o)->setVelocity({10, 0, 0});
        rb(o)->setAngularVelocity({0, 3, 0});
    }
    steps(25);
    // Drag 2 divides by 1 + 2 * 0.02 = 1.04 each step, leaving about 3.75 after 25 steps.
    // Exponential decay would leave about 3.68, which the tolerance rejects.
    EXPECT_NEAR(rb(sled)->velocity().x, 10 * std::pow(1 / 1.04f, 25.0f), 1e-4f);
    EXPECT_NEAR(rb(sled)->angularVelocity().y, 3 * std::pow(1 / 1.02f, 25.0f), 1e-4f);
    EXPECT_NEAR(rb(free)->velocity().x, 10, 1e-5f);
    EXPECT_NEAR(rb(free)->angularVelocity().y, 3, 1e-5f);
    EXPECT_LT(sled->transform().position().x, free->transform().position().x);
}

TEST_F(RigidbodyTest, ConstantForceAcceleratesEveryStep) {
    GameObject* rocket = bodyBox("Rocket", {0, 0, 0}, {1, 1, 1}, false, false);
    rb(rocket)->mass = 2;
    auto* thrust = rocket->addComponent<platform::ConstantForce>();
    thrust->force = {4, 0, 0};            // 2 m/s² along X
    thrust->relativeForce = {0, 0, 2};    // 1 m/s² along the body's forward
    steps(50);
    EXPECT_NEAR(rb(rocket)->velocity().x, 2, 1e-4f);
    EXPECT_NEAR(rb(rocket)->velocity().z, 1, 1e-4f);
    // Both forces are divided by the 2 kg mass. No torque acts, so the body's forward stays on +Z
    // and the two axes can be checked separately.
    EXPECT_NEAR(rocket->transform().position().x, 2 * 0.0004f * 1275, 1e-4f);
    thrust->setEnabled(false);
    steps(10);
    // Ten more steps of thrust would have brought this to 2.4, so disabling the component must
    // stop the force.
    EXPECT_NEAR(rb(rocket)->velocity().x, 2, 1e-4f);
}

TEST_F(RigidbodyTest, CollisionEnterComesOnceOnBothSidesPerNewContact) {
    GameObject* floor = staticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* ball = object("Ball", {0, 2, 0});
    ball->addComponent<Rigidbody>()->mass = 3;
    ball->addComponent<platform::SphereCollider>()->radius = 0.5f;
    Listener* f = listen(floor, "F");
    Listener* b = listen(ball, "B");
    steps(150);  // falls, lands, settles
    // The ball lies on the floor for most of the 150 steps, so a lasting contact must not be
    // counted again.
    EXPECT_EQ(f->collisions, 1);
    EXPECT_EQ(b->collisions, 1);
    EXPECT_EQ(b->lastCollision.collider, floor->getComponent<platform::Collider>());
    // The floor has no Rigidbody, so the ball gets null here and has to identify it by its
    // collider.
    EXPECT_EQ(b->lastCollision.rigidbody, nullptr);
    EXPECT_EQ(f->lastCollision.rigidbody, rb(ball));
    EXPECT_EQ(f->lastCollision.gameObject, ball);
    // It met the floor at about sqrt(2 g h) downwards: the ball's velocity minus the floor's.
    EXPECT_NEAR(b->lastCollision.relativeVelocity.y, -std::sqrt(2 * 9.81f * 1.5f), 0.25f);
    // Each side gets the collision from its own point of view, so relative velocity and normal
    // change sign. The fall is 1.5 m, from centre height 2 to 0.5, or about 5.42 m/s; the
    // tolerance covers roughly one step of gravity.
    EXPECT_NEAR(f->lastCollision.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.25f);
    ASSERT_FALSE(b->lastCollision.contacts.empty());
    const platform::ContactPoint& cp = b->lastCollision.contacts.front();
    EXPECT_NEAR(cp.normal.y, 1, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(cp.point.y, 0, 0.05f);
    EXPECT_EQ(cp.thisCollider, ball->getComponent<platform::Collider>());
    EXPECT_NEAR(f->lastCollision.contacts.front().normal.y, -1, 1e-3f);

    // Lifted off and dropped again: a new contact, a new enter.
    ball->transform().setPosition({0, 2, 0});
    // Moving the transform keeps the velocity, so it is cleared to make the second drop start from
    // rest. The fall takes about 28 steps, well within the 100 below.
    rb(ball)->setVelocity(Vec3::zero());
    steps(100);
    EXPECT_EQ(b->collisions, 2);
    EXPECT_EQ(f->collisions, 2);
}

TEST_F(RigidbodyTest, ChildCollidersFormTheBodysCompoundShapeAtTheirOffsets) {
    staticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    // A body whose only collider hangs 2 m below and 1 m beside its origin, on a child.
    GameObject* rig = object("Rig", {0, 5, 0});
    // The centre of mass is put at the foot's centre. Left at the rig's origin it would lie 1 m to
    // the side of a foot reaching only 0.5 m, and the rig would tip over.
    rig->addComponent<Rigidbody>()->centerOfMass = {1, -2, 0};
    GameObject* foot = object("Foot", {1, -2, 0}, rig);
    addBox(foot, {1, 1, 1});
    world->attachToScene(rig);
    steps(150);
    // The foot rests on the floor, the rig's origin stays 2 m above it.
    EXPECT_NEAR(foot->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rig->transform().position().y, 2.5f, 0.02f);
    EXPECT_NEAR(rig->transform().position().x, 0, 0.02f);
    EXPECT_NEAR(rb(rig)->worldCenterOfMass().y, 0.5f, 0.02f);
    EXPECT_EQ(foot->getComponent<platform::Collider>()->attachedRigidbody(), rb(rig));
}

TEST_F(RigidbodyTest, AChildColliderMovedWithinItsBodyTakesItsShapeAlong) {
    GameObject* crane = object("Crane", {0, 10, 0});
    crane->addComponent<Rigidbody>()->useGravity = false;
    GameObject* hook = object("Hook", {0, 0, 0}, crane);
    addBox(hook, {1, 1, 1});
    world->attachToScene(crane);
    steps(1);
    auto hitAt = [&](float x) {
        // The name comes from the object holding the collider, so a hit reports the child and not
        // the body that owns the shape.
        const auto hit = physics->raycast({x, 20, 0}, Vec3::down());
        return hit ? hit->collider->gameObject().name() : std::string();
    };
    EXPECT_EQ(hitAt(0), "Hook");
    hook->transform().setLocalPosition({5, 0, 0});
    steps(1);
    EXPECT_EQ(hitAt(0), "");
    EXPECT_EQ(hitAt(5), "Hook");
    // Moving the collider changes the compound shape, but the body's own origin must stay exactly
    // where it was.
    EXPECT_EQ(crane->transform().position(), (Vec3{0, 10, 0}));
}

TEST_F(RigidbodyTest, TheBulletBodyIsBuiltOnlyOnDemandAndItsVersionTellsANewOneFromTheOld) {
    GameObject* crate = bodyBox("Crate", {0, 5, 0}, {1, 1, 1});
    Rigidbody* body = rb(crate);
    EXPECT_EQ(body->bulletBodyIfBuilt(), nullptr) << "not built before the first step or use";
    const uint64_t unbuilt = body->bodyVersion();
    // Asking through bulletBody() builds the body right away, with no step needed.
    btRigidBody* built = body->bulletBody();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(body->bulletBodyIfBuilt(), built);
    const uint64_t first = body->bodyVersion();
    EXPECT_NE(first, unbuilt);
    // Steps, a kinematic spell and a reshape keep the same body.
    steps(3);
    body->isKinematic = true;
    steps(1);
    body->isKinematic = false;
    crate->getComponent<platform::BoxCollider>()->size = {1, 2, 1};
    steps(2);
    EXPECT_EQ(body->bulletBodyIfBuilt(), built);
    // The version is checked along with the pointer, since a new body could be allocated at a
    // freed one's address and look unchanged.
    EXPECT_EQ(body->bodyVersion(), first);
    // Disabled, the body is freed; enabled again, a new one comes at the next step.
    body->setEnabled(false);
    EXPECT_EQ(body->bulletBodyIfBuilt(), nullptr);
    const uint64_t freed = body->bodyVersion();
    // Freeing changes the version as well, so anyone holding the old number can tell the body is
    // gone before a new one exists.
    EXPECT_NE(freed, first);
    body->setEnabled(true);
    EXPECT_EQ(body->bulletBodyIfBuilt(), nullptr) << "asking never builds";
    steps(1);
    ASSERT_NE(body->bulletBodyIfBuilt(), nullptr);
    EXPECT_NE(body->bodyVersion(), freed);
    EXPECT_NE(body->bodyVersion(), first);
}

TEST_F(RigidbodyTest, AChildWithItsOwnRigidbodyIsABodyOfItsOwn) {
    GameObject* cart = bodyBox("Cart", {0, 0, 0}, {1, 1, 1}, false, false);
    rb(cart)->setVelocity({1, 0, 0});
    GameObject* load = object("Load", {5, 3, 0}, cart);
    load->addComponent<Rigidbody>();
    addBox(load, {1, 1, 1});
    steps(1);
    // The nearest Rigidbody wins: the load's collider belongs to the load, although the cart is
    // above it in the hierarchy.
    EXPECT_EQ(load->getComponent<platform::Collider>()->attachedRigidbody(), rb(load));
    steps(49);
    // The cart moved on; the load kept its own course and fell.
    EXPECT_NEAR(cart->transform().position().x, 1, 1e-4f);
    // Had the load been carried along as an ordinary child, it would be at x = 6.
    EXPECT_NEAR(load->transform().position().x, 5, 1e-4f);
    EXPECT_NEAR(load->transform().position().y, 3 - 9.81f * 0.0004f * 1275, 1e-3f);
}

TEST_F(RigidbodyTest, ALowCentreOfMassKeepsATippedBodyUpright) {
    staticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    auto tipped = [&](const char* name, float x, Vec3 com) {
        // Tilted by 30 degrees, the box reaches about 1.55 below its centre, so a height of 1.7
        // starts it just clear of the floor.
        GameObject* o = bodyBox(name, {x, 1.7f, 0}, {1, 3, 1});
        rb(o)->centerOfMass = com;
        // The plain box tips past atan(0.5 / 1.5), about 18 degrees. With its centre of mass 0.1
        // above the base, the low one holds until about 79, so 30 lies between the two limits.
        o->transform().setEulerAngles({0, 0, 30});  // past the plain box's tipping angle
        return o;
    };
    GameObject* plain = tipped("Plain", 0, {0, 0, 0});
    GameObject* low = tipped("Low", 10, {0, -1.4f, 0});
    steps(300);  // it rocks for a few seconds before it settles
    const float plainTilt = angle(plain->transform().up(), Vec3::up());
    const float lowTilt = angle(low->transform().up(), Vec3::up());
    EXPECT_GT(plainTilt, 45);  // toppled
    EXPECT_LT(lowTilt, 3);     // stood back up
}

TEST_F(RigidbodyTest, SleepStopsABodyUntilItIsWokenAndUseGravityTurnsGravityOff) {
    GameObject* crate = bodyBox("Crate", {0, 10, 0}, {1, 1, 1});
    steps(1);
    rb(crate)->sleep();
    EXPECT_TRUE(rb(crate)->isSleeping());
    steps(20);
    // Still the height after the single step before sleep(), 10 - 0.0039.
    EXPECT_NEAR(crate->transform().position().y, 10 - 9.81f * 0.0004f, 1e-5f);
    rb(crate)->wakeUp();
    steps(1);
    EXPECT_FALSE(rb(crate)->isSleeping());
    // One step of gravity, not two: the speed gained before sleeping is gone.
    EXPECT_NEAR(rb(crate)->velocity().y, -9.81f * 0.02f, 1e-5f);
    rb(crate)->useGravity = false;
    steps(10);
    // Turning gravity off stops the acceleration but keeps the speed already reached.
    EXPECT_NEAR(rb(crate)->velocity().y, -9.81f * 0.02f, 1e-5f);
}

TEST_F(RigidbodyTest, ChangedFieldsAndScaleReshapeColliders) {
    staticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* crate = bodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
    steps(60);
    ASSERT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    // The taller box now reaches 1 m into the floor, and the solver needs the following steps to
    // push it up to its new half height of 1.5.
    crate->getComponent<platform::BoxCollider>()->size = {1, 3, 1};
    steps(100);
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.03f);
    crate->transform().setLocalScale({1, 0.5f, 1});
    steps(100);
    // Scale multiplies the size: 3 * 0.5 / 2 = 0.75.
    EXPECT_NEAR(crate->transform().position().y, 0.75f, 0.03f);
    // A static collider's new centre moves its shape without a transform change.
    GameObject* post = staticBox("Post", {10, 0.5f, 0}, {1, 1, 1});
    // The result is dereferenced without a check, so a probe must land on something. The floor
    // spans x from -20 to 20 and lies under both places used.
    auto hitAt = [&](float x) { return physics->raycast({x, 5, 0}, Vec3::down())->collider->gameObject().name(); };
    EXPECT_EQ(hitAt(10), "Post");
    post->getComponent<platform::BoxCollider>()->center = {3, 0, 0};
    // The field is assigned directly, without fieldsChanged(). With so few static colliders in
    // this scene, the rotating check reaches the post within one step.
    steps(1);
    EXPECT_EQ(hitAt(10), "Floor");
    EXPECT_EQ(hitAt(13), "Post");
}

}  // namespace
}  // namespace physicstest

// Collider shapes: each kind rests on a floor at its size, meshes collide as triangles or hulls,
// bounds follow the transform, and colliders without a usable shape are left out with a reason.

#include <cmath>
#include <functional>
#include <string>

#include "physics_test_support.h"

namespace physicstest {
namespace {

using platform::GameObject;
using platform::Vec3;

// Drops, probes and measures colliders against a common floor whose top face lies at y = 0, a box
// one metre high centred half a metre lower. The shape tests give a body a collider, step the
// physics until it has settled and read the height of its origin. Others cast rays to learn which
// collider is there, or capture the log to see why one was refused. Collider fields are set before
// the first step that has to use them.
class ColliderTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        staticBox("Floor", {0, -0.5f, 0}, {100, 1, 100});
    }
};

// The shape function receives an object that already has its Rigidbody; some cases fetch that body
// to move its centre of mass.
struct RestCase {
    const char* name;
    std::function<void(GameObject&)> shape;
    float restHeight;  // of the object's origin on a floor at y = 0
    float tolerance;
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class RestTest : public ColliderTest, public testing::WithParamInterface<RestCase> {};

TEST_P(RestTest, EachShapeRestsOnTheFloorAtItsSize) {
    const RestCase& c = GetParam();
    // The tallest shapes reach 1.5 below their origin, so from 2.6 each one starts clear of the
    // floor and has to fall.
    GameObject* o = object("Thing", {0, 2.6f, 0});
    o->addComponent<platform::Rigidbody>();
    c.shape(*o);
    steps(200);
    EXPECT_NEAR(o->transform().position().y, c.restHeight, c.tolerance) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RestTest,
    testing::Values(
        RestCase{"box", [](GameObject& o) { o.addComponent<platform::BoxCollider>()->size = {1, 2, 1}; }, 1.0f, 0.02f},
        RestCase{"box with centre",
                 [](GameObject& o) {
                     auto* b = o.addComponent<platform::BoxCollider>();
                     // The box now reaches from -1 to 0 below the origin, so the origin rests at
                     // 1. The centre of mass is moved along with it to stay in the middle of the
                     // box.
                     b->center = {0, -0.5f, 0};
                     o.getComponent<platform::Rigidbody>()->centerOfMass = {0, -0.5f, 0};
                 },
                 1.0f, 0.02f},
        RestCase{"scaled box",
                 [](GameObject& o) {
                     o.addComponent<platform::BoxCollider>();
                     // The size keeps its default and the transform's scale alone makes the box 3
                     // tall, so it rests at half of that.
                     o.transform().setLocalScale({2, 3, 2});
                 },
                 1.5f, 0.02f},
        RestCase{"sphere", [](GameObject& o) { o.addComponent<platform::SphereCollider>()->radius = 0.7f; }, 0.7f,
                 0.02f},
        RestCase{"upright capsule",
                 [](GameObject& o) {
                     auto* c = o.addComponent<platform::CapsuleCollider>();
                     c->radius = 0.5f;
                     // The height includes both caps: half of 3 is the expected 1.5. Were the caps
                     // added on top, the origin would rest at 2.
                     c->height = 3;
                     // Weighted below its lower cap's centre, it stands like a tumbler.
                     o.getComponent<platform::Rigidbody>()->centerOfMass = {0, -1.2f, 0};
                 },
                 1.5f, 0.02f},
        RestCase{"capsule along X",
                 [](GameObject& o) {
                     auto* c = o.addComponent<platform::CapsuleCollider>();
                     c->height = 3;
                     // Direction picks the long axis, 0 for X and 2 for Z. Lying down, the capsule
                     // rests at its radius, whatever its height.
                     c->direction = 0;
                 },
                 0.5f, 0.02f},
        RestCase{"capsule along Z",
                 [](GameObject& o) {
                     auto* c = o.addComponent<platform::CapsuleCollider>();
                     c->radius = 0.25f;
                     c->direction = 2;
                 },
                 0.25f, 0.02f},
        RestCase{"convex mesh box",
                 [](GameObject& o) {
                     auto* m = o.addComponent<platform::MeshCollider>();
                     m->size = {2, 1, 2};
                     // A mesh on a moving body has to be convex to be used as asked; a test below
                     // covers what happens without this flag.
                     m->convex = true;
                 },
                 0.5f, 0.03f},
        RestCase{"convex mesh cylinder",
                 [](GameObject& o) {
                     auto* m = o.addComponent<platform::MeshCollider>();
                     m->primitive = "cylinder";
                     m->size = {1, 2, 1};
                     m->convex = true;
                 },
                 1.0f, 0.03f}),
    [](const testing::TestParamInfo<RestCase>& info) {
        // Spaces are not allowed in test names, so "box with centre" is registered as
        // "box_with_centre".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(ColliderTest, AStaticMeshCollidesWithItsTriangles) {
    // A concave static mesh: a cone stood on the floor; rays meet its slanted side.
    GameObject* cone = object("Cone", {0, 1, 0});
    auto* m = cone->addComponent<platform::MeshCollider>();
    m->primitive = "cone";
    m->size = {2, 2, 2};
    // The cone spans y = 0 to 2 with a base radius of 1. A box around it would be hit at y = 2,
    // the slanted side at y = 1.
    const auto hit = physics->raycast({0, 10, 0.5f}, Vec3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, m);
    EXPECT_NEAR(hit->point.y, 1.0f, 0.03f);  // half way up the side, radius 0.5 of 1
    // A ball dropped on the apex slides off instead of resting on a box around it.
    GameObject* ball = object("Ball", {0.05f, 4, 0});
    ball->addComponent<platform::Rigidbody>();
    ball->addComponent<platform::SphereCollider>()->radius = 0.2f;
    steps(200);
    // The ball started 0.05 off the axis, which gives it a side to fall to. A distance above 1
    // means it has left the base of the cone.
    EXPECT_GT(std::hypot(ball->transform().position().x, ball->transform().position().z), 1.0f);
}

TEST_F(ColliderTest, ANonConvexMeshOnABodyCollidesAsItsHullWithAnError) {
    // Created before the collider, so that it records what is logged while the shape is built.
    LogCapture errors;
    GameObject* o = object("Hull", {0, 3, 0});
    o->addComponent<platform::Rigidbody>();
    auto* m = o->addComponent<platform::MeshCollider>();
    // The convex flag is left unset on purpose of this case: the body must still rest at half its
    // height, with the fallback reported in the log.
    m->size = {1, 1, 1};
    steps(150);
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.03f);
    EXPECT_TRUE(errors.contains("is not convex")) << errors.text();
}

TEST_F(ColliderTest, CollidersWithoutAShapeAreLeftOutWithAReasonAndComeBackWhenFixed) {
    LogCapture errors;
    GameObject* o = object("Odd", {0, 0.5f, 0});
    auto* m = o->addComponent<platform::MeshCollider>();
    // No primitive has this name, so there is no mesh to build a shape from. The terrain collider
    // below is likewise given no terrain.
    m->primitive = "teapot";
    GameObject* t = object("Flat", {0, 0, 10});
    t->addComponent<platform::TerrainCollider>();
    steps(1);
    EXPECT_TRUE(errors.contains("/Odd:MeshCollider is left out")) << errors.text();
    EXPECT_TRUE(errors.contains("/Flat:TerrainCollider is left out")) << errors.text();
    // A range of 4.4 from y = 5 ends at 0.6, above the floor, so a hit could only come from the
    // collider that was left out.
    EXPECT_FALSE(physics->raycast({0, 5, 0}, Vec3::down(), 4.4f));
    // Changing the field is enough: the next step tries the shape again without the component
    // being added anew. The longer ray ends at y = 0.4, still short of the floor.
    m->primitive = "box";
    steps(1);
    const auto hit = physics->raycast({0, 5, 0}, Vec3::down(), 4.6f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, m);
}

TEST_F(ColliderTest, BoundsFollowTheTransformScaleAndRotation) {
    GameObject* o = object("Box", {10, 2, 0});
    auto* b = o->addComponent<platform::BoxCollider>();
    b->size = {2, 1, 4};
    b->center = {0, 0.5f, 0};
    o->transform().setLocalScale({2, 2, 1});
    o->transform().setEulerAngles({0, 90, 0});
    const platform::Bounds w = b->bounds();
    // Scaled to 4 x 2 x 4 around (0, 1, 0) locally, then turned a quarter about Y.
    EXPECT_NEAR(w.center.x, 10, 1e-4f);
    // The object's height of 2 plus the centre offset of 0.5 scaled by 2.
    EXPECT_NEAR(w.center.y, 3, 1e-4f);
    EXPECT_NEAR(w.extents.x, 2, 1e-4f);
    EXPECT_NEAR(w.extents.y, 1, 1e-4f);
    EXPECT_NEAR(w.extents.z, 2, 1e-4f);
    auto* s = o->addComponent<platform::SphereCollider>();
    s->radius = 1;
    // A radius of 1 under a scale of 2 on X and Y reaches 2 along Y, although the scale on Z is
    // only 1.
    EXPECT_NEAR(s->bounds().extents.y, 2, 1e-4f);
}

}  // namespace
}  // namespace physicstest

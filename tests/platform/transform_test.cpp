// Transforms: world and local poses through a hierarchy, re-parenting, lookups.

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace coretest {
namespace {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

// Builds small hierarchies in the fixture's world, changes them through transforms, and compares
// the resulting poses with vectors worked out by hand. Each axis may differ by 1e-4, because
// rotations and their inverses round in float arithmetic. The other tests check parent changes
// that are refused or that deactivate an object, and lookups by path, name and tag.
void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

using TransformTest = WorldTest;

TEST_F(TransformTest, WorldPoseComposesParentsAndFollowsTheirChanges) {
    GameObject* root = world->createObject("Root");
    GameObject* child = world->createDetached("Child", &root->transform());
    root->transform().setPosition({10, 0, 0});
    root->transform().setRotation(Quat::euler(0, 90, 0));
    root->transform().setLocalScale({2, 2, 2});
    child->transform().setLocalPosition({0, 0, 1});
    // The child's offset (0, 0, 1) is scaled to (0, 0, 2), turned by the 90 degree yaw to (2, 0,
    // 0), then moved by the parent's 10 to give x = 12.
    expectNear(child->transform().position(), {12, 0, 0}, "forward of the parent, scaled");
    expectNear(child->transform().forward(), {1, 0, 0}, "rotated with the parent");

    root->transform().setPosition({0, 0, 0});
    // The position was already read above, so a cache that missed the parent's move would still
    // answer 12.
    expectNear(child->transform().position(), {2, 0, 0}, "the cached pose follows the parent");

    child->transform().setPosition({0, 3, 0});
    // Going from world to local undoes the parent's scale: 3 / 2 = 1.5. The yaw leaves the y axis
    // alone.
    expectNear(child->transform().localPosition(), {0, 1.5f, 0}, "world position set through the parent");
    child->transform().setEulerAngles({0, 180, 0});
    // World yaw 180 less the parent's 90 leaves 90.
    expectNear(child->transform().localEulerAngles(), {0, 90, 0}, "world rotation set through the parent");
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    GameObject* a = world->createObject("A");
    GameObject* b = world->createObject("B");
    a->transform().setPosition({5, 0, 0});
    b->transform().setPosition({0, 2, 0});
    // By default the world pose is kept, so the local position becomes (0, 2, 0) - (5, 0, 0) =
    // (-5, 2, 0).
    ASSERT_TRUE(b->transform().setParent(&a->transform()));
    expectNear(b->transform().position(), {0, 2, 0}, "kept");
    expectNear(b->transform().localPosition(), {-5, 2, 0}, "local adjusted");
    // Passing false keeps the local numbers instead. With no parent they are read as world
    // coordinates, so the object jumps to (-5, 2, 0).
    ASSERT_TRUE(b->transform().setParent(nullptr, false));
    expectNear(b->transform().position(), {-5, 2, 0}, "local kept, so the world pose moved");
    EXPECT_EQ(world->sceneRoots().size(), 2u);
}

TEST_F(TransformTest, CyclesAreRefused) {
    LogCapture errors;
    GameObject* a = world->createObject("A");
    GameObject* b = world->createDetached("B", &a->transform());
    // Both forms are refused: a parent taken from the object's own descendants, and the object
    // itself. The call returns false and leaves the old parent, here none, in place.
    EXPECT_FALSE(a->transform().setParent(&b->transform()));
    EXPECT_FALSE(a->transform().setParent(&a->transform()));
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_TRUE(errors.contains("contain itself"));
}

TEST_F(TransformTest, ParentingUnderAnInactiveObjectDeactivates) {
    GameObject* off = world->createObject("Off");
    off->setActive(false);
    GameObject* r = recorderObject("R");
    // Lets the recorder go through its start-up callbacks first. Clearing the journal then leaves
    // only what the re-parenting causes.
    frame();
    journal().clear();
    r->transform().setParent(&off->transform());
    EXPECT_FALSE(r->activeInHierarchy());
    // The callback has run by the time setParent returns; no further frame() is needed.
    EXPECT_EQ(journal(), std::vector<std::string>{"R.onDisable"});
}

TEST_F(TransformTest, LookupsByPathNameAndTag) {
    GameObject* root = world->createObject("Level");
    GameObject* group = world->createDetached("Group", &root->transform());
    GameObject* leaf = world->createDetached("Finish", &group->transform());
    leaf->setTag("Finish");
    // A transform searches from its own children, so the path leaves out "Level". The world's
    // lookup takes a full path with a leading slash, or a bare name at any depth.
    EXPECT_EQ(root->transform().find("Group/Finish"), &leaf->transform());
    EXPECT_EQ(root->transform().find("Group/Nope"), nullptr);
    EXPECT_EQ(world->find("/Level/Group/Finish"), leaf);
    EXPECT_EQ(world->find("Finish"), leaf);
    EXPECT_EQ(world->findWithTag("Finish"), leaf);
    EXPECT_EQ(leaf->path(), "/Level/Group/Finish");
    // The leaf itself stays switched on; it counts as inactive only through its parent.
    group->setActive(false);
    EXPECT_EQ(world->findWithTag("Finish"), nullptr) << "tag search skips inactive objects";
    EXPECT_EQ(world->find("/Level/Group/Finish"), leaf) << "paths reach inactive objects";
    EXPECT_EQ(world->findObjectOfType<Recorder>(), nullptr);
}

TEST_F(TransformTest, RotateAboutOwnAxesAndLookAt) {
    GameObject* o = world->createObject("O");
    o->transform().rotate(Vec3{0, 90, 0});
    // After the yaw, forward is +X and right is -Z, so this pitch takes forward to -Y. A turn
    // about the world X axis would leave forward at +X.
    o->transform().rotate(Vec3{1, 0, 0}, 90);  // about its own right axis, now world -Z
    expectNear(o->transform().forward(), {0, -1, 0}, "pitched down after the yaw");
    o->transform().setRotation(Quat::identity());
    // The argument is a point, not a direction. The object sits at the origin, so the unit vector
    // towards it is (0, 0, -1).
    o->transform().lookAt({0, 0, -10});
    expectNear(o->transform().forward(), {0, 0, -1}, "looks at the target");
}

}  // namespace
}  // namespace coretest

// Pose watch: watched transforms whose world pose may have changed are listed once per drain,
// whatever moved them (their own setters, a parent, a re-parenting), and only those.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "platform/core/transform.h"

namespace coretest {
namespace {

using platform::GameObject;
using platform::Quat;
using platform::Transform;
using platform::Vec3;

// Root > Arm > Hand, and Other on its own; Hand and Other are watched.
struct Rig {
    // The rig only borrows: the world and its objects belong to the fixture, so these pointers
    // must not be kept beyond the test.
    platform::World* world = nullptr;
    GameObject* root = nullptr;
    GameObject* arm = nullptr;
    GameObject* hand = nullptr;
    GameObject* other = nullptr;
};

// Hand sits two levels below Root with the unwatched Arm between them, so a change at the top must
// pass through an unwatched transform to be noticed.
class TransformWatchTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        root = world->createObject("Root");
        arm = world->createDetached("Arm", &root->transform());
        hand = world->createDetached("Hand", &arm->transform());
        world->attachToScene(arm);
        other = world->createObject("Other");
        // Done before the watches start, so that this move is not listed and every test begins
        // with an empty list.
        root->transform().setPosition({1, 2, 3});
        hand->transform().watchPose();
        other->transform().watchPose();
    }
    // The order must match the fields of Rig. Four of them have the same type, so a swap would
    // compile and move the wrong object.
    Rig rig() const { return {world.get(), root, arm, hand, other}; }
    // The names of the moved watched transforms, in the order they first moved.
    std::vector<std::string> drain(const platform::World& w) {
        std::vector<Transform*> moved;
        // Draining also empties the list, so a second call reports only what moved since. The
        // pointers are turned into names at once, before a test can destroy the objects.
        Transform::drainMovedWatched(w, moved);
        std::vector<std::string> names;
        for (Transform* t : moved) names.push_back(t->gameObject().name());
        return names;
    }
    std::vector<std::string> drain() { return drain(*world); }

    GameObject* root = nullptr;
    GameObject* arm = nullptr;
    GameObject* hand = nullptr;
    GameObject* other = nullptr;
};

struct MoveCase {
    const char* name;
    // Receives the rig when the test runs, since the cases are built before any fixture or world
    // exists.
    std::function<void(const Rig&)> move;
    std::vector<std::string> moved;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MoveCase. Without it, failures would show the raw bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter in a class of its own, so the plain TEST_F tests below can use the same
// fixture without one.
class TransformWatchCaseTest : public TransformWatchTest, public testing::WithParamInterface<MoveCase> {};

// Drains three times: before the move, to prove that the set-up left nothing; after it, for the
// expected names; and once more, to prove that the list was emptied.
TEST_P(TransformWatchCaseTest, ListsTheWatchedTransformsThatMayHaveMoved) {
    const MoveCase& c = GetParam();
    EXPECT_EQ(drain(), (std::vector<std::string>{})) << "nothing moved since watching began";
    c.move(rig());
    EXPECT_EQ(drain(), c.moved) << c.name;
    EXPECT_EQ(drain(), (std::vector<std::string>{})) << c.name << ": drained";
}

Transform& tf(GameObject* o) { return o->transform(); }

INSTANTIATE_TEST_SUITE_P(
    Moves, TransformWatchCaseTest,
    testing::Values(
        MoveCase{"nothing", [](const Rig&) {}, {}},
        MoveCase{"its local position", [](const Rig& t) { tf(t.hand).setLocalPosition({0, 1, 0}); }, {"Hand"}},
        MoveCase{"its world position", [](const Rig& t) { tf(t.hand).setPosition({4, 4, 4}); }, {"Hand"}},
        MoveCase{"its rotation", [](const Rig& t) { tf(t.hand).setRotation(Quat::euler(0, 30, 0)); }, {"Hand"}},
        MoveCase{"its scale", [](const Rig& t) { tf(t.hand).setLocalScale({2, 2, 2}); }, {"Hand"}},
        MoveCase{"the root above it", [](const Rig& t) { tf(t.root).translate({0, 0, 5}); }, {"Hand"}},
        MoveCase{"its parent's scale", [](const Rig& t) { tf(t.arm).setLocalScale({1, 3, 1}); }, {"Hand"}},
        MoveCase{"its parent re-parented",
                 [](const Rig& t) { tf(t.arm).setParent(&tf(t.other), false); }, {"Hand"}},
        MoveCase{"an unwatched object alone",
                 [](const Rig& t) { t.world->createObject("New")->transform().setPosition({9, 9, 9}); }, {}},
        MoveCase{"many times, listed once",
                 [](const Rig& t) {
                     // Ten moves reach Hand, five through Root and five of its own, yet it may
                     // appear only once.
                     for (int k = 0; k < 5; ++k) {
                         tf(t.root).setPosition({float(k), 0, 0});
                         tf(t.hand).rotate({0, 10, 0});
                     }
                 },
                 {"Hand"}},
        MoveCase{"in the order they first moved",
                 [](const Rig& t) {
                     // Other moves first and last. Its second move neither adds an entry nor
                     // shifts the first, so it stays ahead of Hand.
                     tf(t.other).setPosition({0, 1, 0});
                     tf(t.hand).setPosition({0, 2, 0});
                     tf(t.other).setPosition({0, 3, 0});
                 },
                 {"Other", "Hand"}}),
    [](const testing::TestParamInfo<MoveCase>& info) {
        // Names of parameterized tests may hold only letters, digits and underscores, so "its
        // parent's scale" becomes "its_parent_s_scale". Two cases must not end up with the same
        // name after this.
        std::string n = info.param.name;
        // The cast matters because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(TransformWatchTest, AMoveAfterADrainIsSeenEvenWhenNothingReadThePoseBetween) {
    // Nobody reads poses here: the parent stays dirty between its moves unless the drain
    // brings the watched transform (and so its parents) up to date.
    for (int k = 1; k <= 3; ++k) {
        tf(root).setPosition({float(k), 0, 0});
        // A drain that only cleared the list would pass for k = 1 and then miss the later moves:
        // the parents would still be marked dirty, and a new change would not travel down again.
        EXPECT_EQ(drain(), (std::vector<std::string>{"Hand"})) << "move " << k;
    }
    // Arm and Hand have no offset of their own, so Hand ends at Root's last x, 3.
    EXPECT_NEAR(tf(hand).position().x, 3, 1e-5f);
}

TEST_F(TransformWatchTest, WatchingADirtyTransformSeesItsNextMove) {
    GameObject* late = world->createDetached("Late", &tf(arm));
    world->attachToScene(late);
    tf(root).setPosition({7, 0, 0});  // everything below is dirty, nothing read
    // The watch begins on a transform that is already dirty. If it stayed so, the next move of
    // Root would look like nothing new and Late would never be listed.
    late->transform().watchPose();
    // Throws away what the move to 7 listed, so the final check sees only the move to 8.
    drain();
    tf(root).setPosition({8, 0, 0});
    EXPECT_EQ(drain(), (std::vector<std::string>{"Hand", "Late"}));
}

TEST_F(TransformWatchTest, WatchesCountAndUnwatchedTransformsAreLeftOut) {
    // SetUp already holds one watch, so the count goes to 2 here and back to 1 on the next line,
    // and Hand is still watched.
    tf(hand).watchPose();
    tf(hand).unwatchPose();
    EXPECT_TRUE(tf(hand).poseWatched());
    tf(hand).setPosition({0, 5, 0});
    EXPECT_EQ(drain(), (std::vector<std::string>{"Hand"}));
    // Releases the last watch, 1 to 0. From here on, moves of Hand go unreported.
    tf(hand).unwatchPose();
    EXPECT_FALSE(tf(hand).poseWatched());
    tf(hand).setPosition({0, 6, 0});
    EXPECT_EQ(drain(), (std::vector<std::string>{}));
    tf(hand).unwatchPose();  // one too many: ignored
    // The surplus call changes nothing: the transform is still simply unwatched.
    EXPECT_FALSE(tf(hand).poseWatched());
}

TEST_F(TransformWatchTest, UnwatchingWhileListedDropsItFromTheList) {
    tf(hand).setPosition({0, 5, 0});
    tf(other).setPosition({0, 5, 0});
    // Hand is already in the list when its only watch ends, so its entry must go at once and not
    // wait for the next drain.
    tf(hand).unwatchPose();
    EXPECT_EQ(drain(), (std::vector<std::string>{"Other"}));
    tf(hand).watchPose();
    // Being dropped must not leave Hand marked as listed, or this new move would be skipped.
    tf(hand).setPosition({0, 7, 0});
    EXPECT_EQ(drain(), (std::vector<std::string>{"Hand"}));
}

TEST_F(TransformWatchTest, AFreedTransformLeavesTheList) {
    tf(hand).setPosition({0, 5, 0});
    tf(other).setPosition({0, 5, 0});
    // Destroying Arm takes its child Hand along, and the flush on the next line frees both. A
    // leftover entry would make drain() call name() on freed memory.
    world->destroy(arm);
    world->flushDestroyed();
    EXPECT_EQ(drain(), (std::vector<std::string>{"Other"}));
    // The last watched transform of the world going leaves nothing behind.
    world->destroy(other);
    world->flushDestroyed();
    EXPECT_EQ(drain(), (std::vector<std::string>{}));
    // Watching must work again after the world has lost all its watched transforms.
    GameObject* fresh = world->createObject("Fresh");
    fresh->transform().watchPose();
    fresh->transform().setPosition({1, 1, 1});
    EXPECT_EQ(drain(), (std::vector<std::string>{"Fresh"}));
}

TEST_F(TransformWatchTest, EachWorldKeepsItsOwnList) {
    auto second = std::make_unique<platform::World>();
    GameObject* there = second->createObject("There");
    there->transform().watchPose();
    there->transform().setPosition({0, 1, 0});
    // Both worlds have a move waiting before either is drained, so a shared list would give both
    // names in the first result.
    tf(other).setPosition({0, 1, 0});
    EXPECT_EQ(drain(), (std::vector<std::string>{"Other"}));
    EXPECT_EQ(drain(*second), (std::vector<std::string>{"There"}));
    // After this, "there" points to freed memory and must not be used. The first world's list has
    // to keep working.
    second.reset();  // its watched transform goes with it
    tf(hand).setPosition({0, 1, 0});
    EXPECT_EQ(drain(), (std::vector<std::string>{"Hand"}));
}

}  // namespace
}  // namespace coretest

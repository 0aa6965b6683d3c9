// Steering: from the truck's pose, its speed and the room ahead to the axes and the handbrake.

#include "app/autopilot/steering.h"

#include <gtest/gtest.h>

namespace {

using autopilot::Clearance;
using autopilot::Pose;
using autopilot::Steering;
using platform::Vec3;

Pose at(Vec3 p, float speed = 0) {
    Pose pose;
    pose.position = p;
    pose.speed = speed;
    return pose;  // nose along +z, right along +x
}

TEST(Steering, TurnsTheWheelTowardsThePoint) {
    struct Case {
        Vec3 target;
        float minSteer, maxSteer;
    } cases[] = {
        {{0, 0, 50}, -0.05f, 0.05f},   // dead ahead
        {{50, 0, 50}, 0.99f, 1.0f},    // 45 degrees right: full lock
        {{-50, 0, 50}, -1.0f, -0.99f}, // and left
        {{5, 0, 50}, 0.15f, 0.3f},     // a little right: a little wheel
        {{0, 0, -50}, -1.0f, 1.0f},    // behind: any full turn
    };
    const Steering s;
    for (const Case& c : cases) {
        const auto cmd = s.towards(at({0, 0, 0}, 5), c.target, false, Clearance{});
        EXPECT_GE(cmd.steer, c.minSteer) << c.target.x << ", " << c.target.z;
        EXPECT_LE(cmd.steer, c.maxSteer) << c.target.x << ", " << c.target.z;
        EXPECT_FALSE(cmd.handbrake);
    }
    // Height makes no difference: the bearing is taken on the ground.
    EXPECT_NEAR(Steering::bearing(at({0, 0, 0}), {10, 30, 10}), 45.0f, 0.01f);
}

TEST(Steering, SlowsForSharperTurnsAndNearAPointWhoseNextBendIsUnknown) {
    const Steering s;
    const Pose p = at({0, 0, 0}, 10);
    const float straight = s.wantedSpeed(p, {0, 0, 200}, false, {});
    const float gentle = s.wantedSpeed(p, {40, 0, 200}, false, {});
    const float sharp = s.wantedSpeed(p, {200, 0, 100}, false, {});
    EXPECT_NEAR(straight, s.cruise, 0.01f);
    EXPECT_LT(gentle, straight);
    EXPECT_LT(sharp, gentle);
    EXPECT_LE(sharp, 4.0f);
    // Close to the checkpoint it arrives ready for a bend.
    EXPECT_LT(s.wantedSpeed(p, {0, 0, 8}, false, {}), straight);
    // Over the top of a drop it creeps.
    Clearance drop;
    drop.drop = 6;
    EXPECT_LE(s.wantedSpeed(p, {0, 0, 200}, false, drop), 4.0f);
    // Too fast for the sharp turn: the pedal goes back.
    EXPECT_LT(s.towards(at({0, 0, 0}, 12), {200, 0, 100}, false, {}).vertical, 0.0f);
}

TEST(Steering, StopsOnAStopPointAndStandsOnTheHandbrake) {
    const Steering s;
    // Far off it still drives, slowing with the distance left.
    EXPECT_GT(s.towards(at({0, 0, 0}, 0), {0, 0, 30}, true, {}).vertical, 0.0f);
    EXPECT_LT(s.wantedSpeed(at({0, 0, 0}), {0, 0, 5}, true, {}), s.wantedSpeed(at({0, 0, 0}), {0, 0, 20}, true, {}));
    // Coming in fast: braking.
    EXPECT_LT(s.towards(at({0, 0, 0}, 8), {0, 0, 4}, true, {}).vertical, 0.0f);
    // On the mark and still: handbrake, and no brake pedal, which would select reverse.
    const auto on = s.towards(at({0, 0, 0}, 0.1f), {0, 0, 0.5f}, true, {});
    EXPECT_TRUE(on.handbrake);
    EXPECT_EQ(on.vertical, 0.0f);
    // Creeping slower than wanted never asks for the brake either.
    EXPECT_GE(s.towards(at({0, 0, 0}, 0.5f), {0, 0, 1.5f}, true, {}).vertical, 0.0f);
}

TEST(Steering, LeansToTheSideWithMoreRoomWhenSomethingIsAhead) {
    const Steering s;
    Clearance room;
    room.centre = 8;
    room.left = 6;
    room.right = Clearance::kFar;
    const auto cmd = s.towards(at({0, 0, 0}, 6), {0, 0, 100}, false, room);
    EXPECT_GT(cmd.steer, 0.5f);
    room.left = Clearance::kFar;
    room.right = 6;
    EXPECT_LT(s.towards(at({0, 0, 0}, 6), {0, 0, 100}, false, room).steer, -0.5f);
    // And slows to stop short of it.
    EXPECT_LT(s.wantedSpeed(at({0, 0, 0}), {0, 0, 100}, false, room), 3.0f);
}

TEST(Steering, BacksOutTurningTheTailAwayFromTheTarget) {
    const auto right = Steering::reverseFrom(at({0, 0, 0}), {30, 0, 10});
    EXPECT_EQ(right.vertical, -1.0f);
    EXPECT_LT(right.steer, 0.0f);
    EXPECT_GT(Steering::reverseFrom(at({0, 0, 0}), {-30, 0, 10}).steer, 0.0f);
}

}  // namespace

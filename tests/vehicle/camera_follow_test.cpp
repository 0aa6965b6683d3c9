// CameraFollow and SmoothFollow_CE: the yaw-and-height follow, with the scene's dampings and
// with the garage camera's default dampings of 0.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/mathf.h"
#include "platform/core/quat.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "tests/support/game_world_fixture.h"
#include "vehicle/camera_follow.h"
#include "vehicle/smooth_follow_ce.h"

namespace {

using platform::Quat;
using platform::Transform;
using platform::Vec3;

// Compares each axis on its own, so a failure names the axis that is off; the tolerance is per
// axis, not a distance.
void expectNear(Vec3 a, Vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class FollowCameraTest : public testsupport::GameWorldFixture {
protected:
    // Yaw is in degrees about the vertical axis, with 0 facing +z and 90 facing +x.
    Transform* object(const char* name, Vec3 pos, float yaw) {
        Transform& t = world->createObject(name)->transform();
        t.setPosition(pos);
        t.setRotation(Quat::euler(0, yaw, 0));
        return &t;
    }
};

TEST_F(FollowCameraTest, WithoutATargetEitherCameraKeepsItsPose) {
    Transform* a = object("FollowCam", {1, 2, 3}, 40);
    Transform* b = object("GarageCam", {-4, 7, 2}, 200);
    a->gameObject().addComponent<CameraFollow>();
    auto* garage = b->gameObject().addComponent<SmoothFollow_CE>();
    // The dampings are set above their default of 0, so it is the absent target that holds the
    // pose and not a follow that is too damped to move.
    garage->rotationDamping = 3;
    garage->heightDamping = 2;
    const Quat ra = a->rotation(), rb = b->rotation();
    // Sixty or so frames of following nothing: a single wrong step could be too small to see, but
    // drift would add up.
    seconds(1);
    expectNear(a->position(), {1, 2, 3}, 1e-5f, "CameraFollow position");
    expectNear(b->position(), {-4, 7, 2}, 1e-5f, "SmoothFollow_CE position");
    EXPECT_EQ(a->rotation(), ra);
    EXPECT_EQ(b->rotation(), rb);
}

TEST_F(FollowCameraTest, TheSceneDampingsSettleBehindAndAboveTheTargetLookingAtIt) {
    Transform* target = object("Truck", {10, 1, -5}, 90);
    Transform* cam = object("FollowCam", {0, 20, 0}, 0);
    auto* follow = cam->gameObject().addComponent<CameraFollow>();
    follow->target = target;
    follow->distance = 6;
    follow->height = 3;
    // The damped yaw and height approach their goals gradually from yaw 0 and height 20, so the
    // check waits until what remains is within 0.05.
    seconds(8);
    // 6 behind the truck along its heading (+x), 3 above it.
    expectNear(cam->position(), {4, 4, -5}, 0.05f, "settled pose");
    const Vec3 toTarget = (target->position() - cam->position()).normalized();
    expectNear(cam->forward(), toTarget, 1e-3f, "looks at the target");

    // Turning the truck swings the camera the short way round (90 -> -135 passes through 180).
    target->setRotation(Quat::euler(0, -135, 0));
    frames(20);
    // Angles read from 0 to 360, so -135 counts as 225. The short way climbs 135 degrees from 90
    // to 225; the long way would fall below 90 at once.
    const float yaw = cam->eulerAngles().y;
    EXPECT_TRUE(yaw > 90.5f && yaw < 225) << "yaw " << yaw;
}

TEST_F(FollowCameraTest, GarageDefaultsOfZeroNeverChangeYawOrHeightOnlyTheOrbitFollows) {
    Transform* target = object("Truck", {5, 0, 5}, 90);
    Transform* cam = object("GarageCam", {0, 2, 0}, 30);
    auto* follow = cam->gameObject().addComponent<SmoothFollow_CE>();
    EXPECT_EQ(follow->rotationDamping, 0);
    EXPECT_EQ(follow->heightDamping, 0);
    follow->target = target;
    // Each round moves the target after the second has run, so the second and third rounds check
    // the camera's answer to the move before. The target rises 2 each time, yet the camera's
    // height stays at 2.
    for (int k = 0; k < 3; ++k) {
        seconds(1);
        target->setPosition(target->position() + Vec3{1, 2, 0});
        EXPECT_NEAR(cam->position().y, 2, 1e-4f);
        EXPECT_NEAR(cam->eulerAngles().y, 30, 1e-2f);
    }
    // Lets the camera follow the last move before its position is compared.
    frame();
    // The target ends at {8, 6, 5}. Ten back along yaw 30 is 5 in x and about 8.66 in z, so the
    // camera belongs at {3, 2, -3.66}, with its own height and not the target's. The 10 is the
    // component's default distance.
    const Vec3 behind = target->position() - Quat::euler(0, 30, 0) * Vec3::forward() * 10;
    expectNear(cam->position(), {behind.x, 2, behind.z}, 1e-3f, "kept 10 behind along its own yaw");
}

}  // namespace

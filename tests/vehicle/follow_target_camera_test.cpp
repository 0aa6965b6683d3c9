// FollowTargetCamera and MainMenuCamera: per-frame easing towards a target.

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/quat.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "tests/support/game_world_fixture.h"
#include "vehicle/follow_target_camera.h"
#include "vehicle/main_menu_camera.h"

namespace {

using platform::Quat;
using platform::Transform;
using platform::Vec3;

// Places easing cameras and their targets as plain objects and checks the pose each camera
// reaches. Every test creates its objects through object() and attaches the camera component, then
// advances the world with frame() or seconds(). Rotations are compared by angle and settled
// positions by distance, since easing closes a share of the gap per step and only approaches the
// pose. A camera without a target must keep the pose it was created with.
class EasingCameraTest : public testsupport::GameWorldFixture {
protected:
    Transform* object(const char* name, Vec3 pos, Vec3 euler) {
        Transform& t = world->createObject(name)->transform();
        t.setPosition(pos);
        t.setRotation(Quat::euler(euler));
        return &t;
    }
    static float angleTo(const Transform& t, Quat q) { return Quat::angle(t.rotation(), q); }
};

TEST_F(EasingCameraTest, WithoutATargetNeitherCameraMoves) {
    Transform* a = object("Follow", {1, 2, 3}, {10, 20, 0});
    Transform* b = object("Menu", {3, 2, 1}, {0, 70, 0});
    a->gameObject().addComponent<FollowTargetCamera>();
    b->gameObject().addComponent<MainMenuCamera>();
    seconds(1);
    EXPECT_EQ(a->position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(b->position(), (Vec3{3, 2, 1}));
    EXPECT_LT(angleTo(*a, Quat::euler(10, 20, 0)), 1e-3f);
    EXPECT_LT(angleTo(*b, Quat::euler(0, 70, 0)), 1e-3f);
}

// The follow camera looks along the target's level heading, whatever its pitch and roll.
TEST_F(EasingCameraTest, FollowTargetLooksAlongTheLevelHeading) {
    struct Case {
        Vec3 targetEuler;
        Vec3 expectedEuler;
    } cases[] = {
        {{0, 90, 0}, {0, 90, 0}},
        {{30, -45, 15}, {0, -45, 0}},
        {{90, 60, 0}, {0, 0, 0}},  // facing straight down: no heading, world forward
    };
    // Each case gets its own target and camera. The camera starts turned by 180 degrees, so none
    // of the expected headings is already met before it moves.
    for (const Case& c : cases) {
        Transform* target = object("Target", {4, 1, 8}, c.targetEuler);
        Transform* cam = object("Cam", {0, 0, 0}, {0, 180, 0});
        auto* follow = cam->gameObject().addComponent<FollowTargetCamera>();
        follow->SetTarget(target);
        // The starting gap is 9 units, the length of (4, 1, 8), so ending within 0.01 means about
        // 99.9 % of it is closed in these 4 seconds.
        seconds(4);
        EXPECT_LT(Vec3::distance(cam->position(), {4, 1, 8}), 0.01f);
        EXPECT_LT(angleTo(*cam, Quat::euler(c.expectedEuler)), 0.5f)
            << "target euler " << c.targetEuler.x << "," << c.targetEuler.y;
        world->destroy(&target->gameObject());
        world->destroy(&cam->gameObject());
    }
}

TEST_F(EasingCameraTest, MenuCameraEasesAtItsSpeedTowardsTheTargetPose) {
    Transform* target = object("Spot", {10, 0, 0}, {0, 90, 0});
    Transform* cam = object("Menu", {0, 0, 0}, {0, 0, 0});
    auto* menu = cam->gameObject().addComponent<MainMenuCamera>();
    menu->target = target;
    menu->speed = 2;
    frame();
    // One frame closes frame time x speed of the gap.
    EXPECT_NEAR(cam->position().x, 10 * (2.0 / 60.0), 1e-3);
    // Later frames take the same share of what is left: about 300 frames leave 10 x (29/30)^300,
    // roughly 0.0004, well under the 0.01 allowed.
    seconds(5);
    EXPECT_NEAR(cam->position().x, 10, 0.01f);
    EXPECT_LT(angleTo(*cam, target->rotation()), 0.5f);
}

}  // namespace

// The flight camera rig: CarCamera closes on its target each physics step and turns with it,
// and holds still without one; PanWM pans towards the pointer and shakes after a crash.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/quat.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "tests/support/game_world_fixture.h"
#include "vehicle/car_camera.h"
#include "vehicle/pan_wm.h"

namespace {

using platform::Quat;
using platform::Vec2;
using platform::Vec3;

class FlightCameraTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        input = std::make_unique<platform::Input>(*world);
        ui = std::make_unique<platform::UISystem>(*world, *input, Vec2{1280, 720});
        PanWM::shake_value = 0;
    }
    void TearDown() override {
        PanWM::shake_value = 0;
        GameWorldFixture::TearDown();
    }
    void pointerAt(Vec2 p) {
        input->pointerEvent(0, p, true);
        input->pointerEvent(0, p, false);
    }
    std::unique_ptr<platform::Input> input;
    std::unique_ptr<platform::UISystem> ui;
};

TEST_F(FlightCameraTest, CarCameraFollowsItsTargetAndHoldsWithoutOne) {
    auto* cam = world->createObject("FlyCamera")->addComponent<CarCamera>();
    platform::GameObject* plane = world->createObject("Plane");
    plane->transform().setPositionAndRotation({0, 40, 100}, Quat::euler(0, 90, 0));
    seconds(1);
    EXPECT_EQ(cam->transform().position(), Vec3::zero()) << "no target: no move";
    EXPECT_EQ(cam->transform().rotation(), Quat::identity());

    cam->target = &plane->transform();
    frame(0.02);  // exactly one physics step
    // One step closes a fifth of the gap (0.02 s x 10).
    EXPECT_NEAR(cam->transform().position().z, 20, 0.5f);
    seconds(2);
    EXPECT_NEAR((cam->transform().position() - Vec3{0, 40, 100}).magnitude(), 0, 0.1f);
    EXPECT_NEAR(Quat::angle(cam->transform().rotation(), plane->transform().rotation()), 0, 0.5f);
}

TEST_F(FlightCameraTest, PanWMWithoutShakeSitsAtItsStartRotationWithThePointerInTheCentre) {
    platform::GameObject* pan = world->createObject("Pan");
    pan->transform().setLocalRotation(Quat::euler(8, 0, 0));
    auto* wm = pan->addComponent<PanWM>();
    pointerAt({640, 360});
    seconds(1);
    EXPECT_NEAR(Quat::angle(pan->transform().localRotation(), Quat::euler(8, 0, 0)), 0, 0.01f);

    // The pointer at the right edge pans the full 5 degrees of yaw, eased in.
    pointerAt({1280, 360});
    seconds(2);
    EXPECT_NEAR(wm->mRot.x, 1, 0.01f);
    EXPECT_NEAR(Quat::angle(pan->transform().localRotation(), Quat::euler(8, 0, 0)), 5, 0.2f);
}

TEST_F(FlightCameraTest, ACrashShakeFadesByTwoPercentAFrame) {
    platform::GameObject* pan = world->createObject("Pan");
    pan->addComponent<PanWM>();
    pointerAt({640, 360});
    frame();
    PanWM::shake_value = 1;
    frame();
    EXPECT_NEAR(PanWM::shake_value, 0.98f, 1e-5f);
    frames(9);
    EXPECT_NEAR(PanWM::shake_value, std::pow(0.98f, 10.0f), 1e-4f);
    EXPECT_GT(Quat::angle(pan->transform().localRotation(), Quat::identity()), 0.01f) << "it shakes";
    seconds(10);
    EXPECT_LT(PanWM::shake_value, 1e-4f);
}

}  // namespace

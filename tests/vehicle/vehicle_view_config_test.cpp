// VehicleViewConfig: the smooth-follow camera set up for the vehicle, from the trailer values
// when the level has a trailer or in free drive, and the far view.

#include <gtest/gtest.h>

#include <string>

#include "level/level_manger.h"
#include "level/level_properties.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/packages/drive/smooth_follow_controller.h"
#include "progress/prefs_manager.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_support.h"
#include "vehicle/vehicle_view_config.h"

namespace {

using platform::GameObject;
using platform::SmoothFollowController;
using platform::Vec3;

// Checks what the view component writes into the smooth-follow camera. The normal set-up reaches
// that camera through the level controller's cameraSettarget, while SetCameraFar() finds one
// without the level controller. The stored game mode and the level's isTrailor decide whether the
// trolley values or the plain ones are used. The vehicle is built inactive, so a test can change
// fields first and then either activate it, which runs the set-up, or call the methods directly.
class VehicleViewConfigTest : public testsupport::GameWorldFixture {
protected:
    VehicleViewConfigTest() {
        // Inactive, so the level controller's own hooks never run; its fields are set here.
        GameObject* holder = world->createObject("LevelManger");
        holder->setActive(false);
        level = holder->addComponent<LevelManger>();
        props = holder->addComponent<LevelProperties>();
        level->CurrentLevelProperties = props;
        // The instance is static and shared between tests, so the fixture points it at its own
        // controller. The inactive holder would not register itself.
        LevelManger::instance = level;
        GameObject* rig = world->createObject("CameraRig");
        follow = rig->addComponent<SmoothFollowController>();
        level->cameraSettarget = rig;

        vehicle = world->createObject("Truck");
        vehicle->setActive(false);
        vehicle->transform().setPosition({5, 0, 5});
        view = vehicle->addComponent<VehicleViewConfig>();
        lookAt = child("LookAt", {0, 2, 0});
        driver = child("DriverSeat", {0.5f, 1.5f, 1});
        view->lookAtPoint = lookAt;
        view->driverView = driver;
        // Every value apart from the defaults and from each other.
        view->viewDistanceTrolley = 16;
        view->viewHeightTrolley = 6;
        view->viewHeightRatioTrolley = -0.4f;
        view->viewDistance = 9;
        view->viewHeight = 3;
        view->viewHeightRatio = -0.2f;
        view->viewDamping = 2.5f;
        view->viewMinDistance = 4.5f;
        view->viewMinHeight = 7;
    }

    // The position is relative to the vehicle, which stands unrotated at (5, 0, 5): LookAt with
    // its local (0, 2, 0) is at (5, 2, 5) in the world.
    platform::Transform* child(const char* name, Vec3 local) {
        GameObject* o = world->createObject(name);
        o->transform().setParent(&vehicle->transform());
        o->transform().setLocalPosition(local);
        return &o->transform();
    }

    // Covers what the normal set-up and the far view have in common. Distance, height and height
    // ratio depend on the case and are left to the caller. The orbit distance is the plain
    // viewDistance of 9 even where the follow distance is the trolley's 16.
    void expectSharedSteps(const SmoothFollowController& f, platform::Transform* target) {
        EXPECT_EQ(f.target.get(), target);
        EXPECT_EQ(f.fixedViewTarget.get(), driver);
        EXPECT_FLOAT_EQ(f.rotationDamping, 2.5f);
        EXPECT_FLOAT_EQ(f.orbitDistance, 9);
        EXPECT_FLOAT_EQ(f.orbitMinDistance, 4.5f);
        // The value comes from viewMinHeight, which ends up as the orbit's lowest vertical angle.
        EXPECT_FLOAT_EQ(f.orbitMinVerticalAngle, 7);
        // Reset: already behind the target (facing +z) at the follow distance and height.
        const Vec3 t = target->position();
        // For LookAt at (5, 2, 5) and the trolley values 16 and 6, the camera has to stand at (5,
        // 8, -11). No frame needs to pass for this, so the set-up places the camera at once and
        // does not let it ease there.
        EXPECT_TRUE(testsupport::near(f.transform().position(), {t.x, t.y + f.height, t.z - f.distance}, 1e-3f));
    }

    LevelManger* level = nullptr;
    LevelProperties* props = nullptr;
    SmoothFollowController* follow = nullptr;
    GameObject* vehicle = nullptr;
    VehicleViewConfig* view = nullptr;
    platform::Transform* lookAt = nullptr;
    platform::Transform* driver = nullptr;
};

// trolleyValues is the expected outcome: true if the level has a trailer or the mode is "free". A
// mission without a trailer is the one combination that gets the plain values.
struct ViewCase {
    const char* name;
    const char* mode;
    bool trailer;
    bool trolleyValues;
};
class VehicleViewCaseTest : public VehicleViewConfigTest, public testing::WithParamInterface<ViewCase> {};

TEST_P(VehicleViewCaseTest, FirstActivationSetsTheFollowCameraUp) {
    const ViewCase& c = GetParam();
    // Mode and trailer flag must be in place before the vehicle is activated, because the set-up
    // reads them during its first activation.
    PrefsManager::SetGameMode(c.mode);
    props->isTrailor = c.trailer;
    vehicle->setActive(true);
    frame();
    EXPECT_FLOAT_EQ(follow->distance, c.trolleyValues ? 16 : 9);
    EXPECT_FLOAT_EQ(follow->height, c.trolleyValues ? 6 : 3);
    EXPECT_FLOAT_EQ(follow->heightRatio, c.trolleyValues ? -0.4f : -0.2f);
    expectSharedSteps(*follow, lookAt);
}

INSTANTIATE_TEST_SUITE_P(
    ByLevel, VehicleViewCaseTest,
    testing::Values(ViewCase{"MissionWithTrailer", "challange", true, true},
                    ViewCase{"MissionWithoutTrailer", "challange", false, false},
                    ViewCase{"FreeDriveWithoutTrailer", "free", false, true},
                    ViewCase{"FreeDriveWithTrailer", "free", true, true}),
    [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST_F(VehicleViewConfigTest, AFreshStoreIsFreeDriveAndALevelWithoutPropertiesHasNoTrailer) {
    // Missing properties count as no trailer, so the mode alone decides: free drive still gives
    // 16, and a mission gives 9.
    level->CurrentLevelProperties = nullptr;
    view->SetCameraSettings();
    EXPECT_FLOAT_EQ(follow->distance, 16) << "the mode defaults to free drive";
    PrefsManager::SetGameMode("challange");
    view->SetCameraSettings();
    EXPECT_FLOAT_EQ(follow->distance, 9);
}

TEST_F(VehicleViewConfigTest, WithoutALookAtPointTheVehicleItselfIsFollowed) {
    // The vehicle's own transform takes over as target, so the camera's place is measured from (5,
    // 0, 5) and no longer from the look-at point 2 units higher.
    view->lookAtPoint = nullptr;
    view->SetCameraSettings();
    expectSharedSteps(*follow, &vehicle->transform());
}

TEST_F(VehicleViewConfigTest, SettingUpDropsTheControllersPendingCallsButTheFarViewDoesNot) {
    // Queues a call that is due in 1 s. No frame runs in this test, so the call can only disappear
    // by being cancelled. The far view has to be tried first, since the normal set-up removes the
    // call.
    follow->ResetSmoothFollowAfter(1);
    view->SetCameraFar();
    EXPECT_TRUE(follow->isInvoking("ResetSmoothFollow"));
    view->SetCameraSettings();
    EXPECT_FALSE(follow->isInvoking("ResetSmoothFollow"));
}

TEST_F(VehicleViewConfigTest, TheFarViewUsesTheTrailerDistanceAndHeightOnTheFirstFollowCamera) {
    // With these two settings the normal set-up would choose 9 and 3, so 16 and 6 below show that
    // the far view looks at neither of them.
    PrefsManager::SetGameMode("challange");
    props->isTrailor = false;
    level->cameraSettarget = nullptr;  // the far view does not go through the level controller
    // Differs from both configured ratios, -0.4 and -0.2, so a write of either would show.
    follow->heightRatio = 0.25f;
    view->SetCameraFar();
    EXPECT_FLOAT_EQ(follow->distance, 16);
    EXPECT_FLOAT_EQ(follow->height, 6);
    EXPECT_FLOAT_EQ(follow->heightRatio, 0.25f) << "the height ratio is left alone";
    expectSharedSteps(*follow, lookAt);
}

TEST_F(VehicleViewConfigTest, WithoutAFollowCameraNothingChanges) {
    testsupport::LogCapture errors;
    level->cameraSettarget = nullptr;
    view->SetCameraSettings();
    EXPECT_TRUE(errors.hasLine({"VehicleViewConfig", "Truck", "cameraSettarget"})) << errors.text();
    LevelManger::instance = nullptr;
    view->SetCameraSettings();
    // 10 is the follow camera's value before any set-up and equals neither 16 nor 9, so it proves
    // that neither call has written to it.
    EXPECT_FLOAT_EQ(follow->distance, 10);
    EXPECT_EQ(follow->target.get(), nullptr);

    follow->gameObject().setActive(false);
    view->SetCameraFar();
    EXPECT_FLOAT_EQ(follow->distance, 10) << "an inactive follow camera is not in use";
}

}  // namespace

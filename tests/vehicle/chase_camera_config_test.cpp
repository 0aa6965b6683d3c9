// ChaseCameraConfig: the chase framing measured from the vehicle's size, the camera it takes
// from the level controller, and the first and second trailer presets.

#include <gtest/gtest.h>

#include <string>

#include "level/level_manger.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/packages/drive/chase_camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/particle_renderer.h"
#include "platform/render/particle_system.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_support.h"
#include "vehicle/chase_camera_config.h"

namespace {

using platform::ChaseCamera;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;

// Puts box-built vehicles in front of ChaseCameraConfig and checks what it writes into its own
// fields and into the ChaseCamera. The vehicle starts switched off, so a test first adds its
// boxes, sets fields or breaks a link, and setActive(true) is then the moment of measuring and of
// looking up the camera. The trailer presets are called by hand after that. The camera is reached
// through LevelManger::instance and its driveCamera, so a test that clears either one does it
// before enabling.
class ChaseCameraConfigTest : public testsupport::GameWorldFixture {
protected:
    ChaseCameraConfigTest() {
        // The level controller's hooks stay out of it: only its fields are used.
        GameObject* holder = world->createObject("LevelManger");
        // Done before addComponent, so the level controller never sits on an active object.
        holder->setActive(false);
        level = holder->addComponent<LevelManger>();
        // The static is shared between tests. Setting it again in every constructor is what lets
        // one test null it without putting it back.
        LevelManger::instance = level;
        GameObject* camObject = world->createObject("DriveCamera");
        camera = camObject->addComponent<ChaseCamera>();
        level->driveCamera = camObject;

        vehicle = world->createObject("Truck");
        vehicle->setActive(false);
    }

    // The size is the full edge length, so a box reaches half of it to each side of localPosition:
    // a depth of 2 at z 4 covers z 3..5. The position is set after the parent, which makes it
    // relative to that parent.
    GameObject* box(const char* name, Vec3 localPosition, Vec3 size, GameObject* parent) {
        GameObject* o = world->createObject(name);
        o->transform().setParent(&parent->transform());
        o->transform().setLocalPosition(localPosition);
        auto* f = o->addComponent<platform::MeshFilter>();
        f->primitive = "box";
        f->size = size;
        o->addComponent<platform::MeshRenderer>();
        return o;
    }

    // A truck whose body and cab span x -1..1, y -1..2, z -3..5: largest half-extent 4. A smoke
    // effect far in front and a switched-off lamp far above would widen that if they counted.
    void buildTruck() {
        // The body covers y -1..1 and z -3..3, the cab y -1..2 and z 3..5. Together they measure 2
        // x 3 x 8, which gives half-extents of 1, 1.5 and 4.
        box("Body", {0, 0, 0}, {2, 2, 6}, vehicle);
        box("Cab", {0, 0.5f, 4}, {2, 3, 2}, vehicle);
        // If it counted, the smoke at z 40 would stretch z to -3..40, a half-extent of 21.5. The
        // lamp's top at y 30.5 would stretch y to -1..30.5, a half-extent of 15.75. Either would
        // replace the 4 that the expected values rest on.
        GameObject* smoke = world->createObject("Smoke");
        smoke->transform().setParent(&vehicle->transform());
        smoke->transform().setLocalPosition({0, 0, 40});
        smoke->addComponent<platform::ParticleSystem>();
        smoke->addComponent<platform::ParticleRenderer>();
        GameObject* lamp = box("Lamp", {0, 30, 0}, {1, 1, 1}, vehicle);
        lamp->setActive(false);
    }

    // Call it while the vehicle is still off: isSmallTruck, and whatever a test sets on the
    // returned component, must be in place before setActive(true) reads them.
    ChaseCameraConfig* config(bool smallTruck = false) {
        auto* c = vehicle->addComponent<ChaseCameraConfig>();
        c->isSmallTruck = smallTruck;
        return c;
    }

    LevelManger* level = nullptr;
    ChaseCamera* camera = nullptr;
    GameObject* vehicle = nullptr;
};

TEST_F(ChaseCameraConfigTest, TheFramingComesFromTheLargestHalfExtentMeasuredUpright) {
    buildTruck();
    vehicle->transform().setPosition({50, 3, -20});
    // A box aligned to the world's axes around the turned truck would not measure 1, 1.5 and 4.
    // The extents below therefore come out right only if the turn is taken out for the measuring,
    // and the last check makes sure it is restored.
    const Quat turned = Quat::euler(10, 45, 5);  // on a slope, half-turned
    vehicle->transform().setRotation(turned);
    ChaseCameraConfig* c = config();
    vehicle->setActive(true);
    EXPECT_NEAR(c->distance, 4 * 2.75f, 1e-3f);
    EXPECT_NEAR(c->height, 4 * 0.6f, 1e-3f);
    EXPECT_TRUE(testsupport::near(c->combinedBounds.extents, {1, 1.5f, 4}));
    EXPECT_TRUE(testsupport::near(vehicle->transform().rotation(), turned)) << "the rotation is put back";
}

// The size holds full edges, while distance and height are worked out from half of the longest
// one: an edge of 12 gives 6, so 16.5 and 3.6.
struct SizeCase {
    const char* name;
    Vec3 size;
    float distance, height;
};
class ChaseCameraSizeTest : public ChaseCameraConfigTest, public testing::WithParamInterface<SizeCase> {};

// Only the height has a floor. The toy's half-extent of 0.5 would give a height of 0.3, which is
// raised to 1, while its distance stays at 1.375.
TEST_P(ChaseCameraSizeTest, DistanceIsTheExtentTimes2_75AndHeightNeverBelowOne) {
    const SizeCase& s = GetParam();
    box("Body", {0, 0, 0}, s.size, vehicle);
    ChaseCameraConfig* c = config();
    vehicle->setActive(true);
    EXPECT_NEAR(c->distance, s.distance, 1e-3f);
    EXPECT_NEAR(c->height, s.height, 1e-3f);
}

// TallVan's longest edge is the vertical one, so height counts towards the extent as much as
// length does. HeightAtTheFloor sits exactly on the limit: 5/3 x 0.6 is 1.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ChaseCameraSizeTest,
    testing::Values(SizeCase{"LongTanker", {3, 4, 12}, 6 * 2.75f, 6 * 0.6f},
                    SizeCase{"TallVan", {2, 8, 2}, 4 * 2.75f, 4 * 0.6f},
                    SizeCase{"HeightAtTheFloor", {1, 1, 10.0f / 3}, 5.0f / 3 * 2.75f, 1},
                    SizeCase{"Toy", {1, 0.5f, 1}, 0.5f * 2.75f, 1}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// The truck is built so that there is something to measure. Measuring would give 11 and 2.4, so 13
// and 6 survive only if the step is skipped.
TEST_F(ChaseCameraConfigTest, WithoutAutomaticTheSceneValuesStay) {
    buildTruck();
    ChaseCameraConfig* c = config();
    c->automatic = false;
    c->distance = 13;
    c->height = 6;
    vehicle->setActive(true);
    EXPECT_EQ(c->distance, 13);
    EXPECT_EQ(c->height, 6);
}

// The vehicle has no boxes at all. Nothing here sets the distance or height, so 10 and 5 are the
// component's own defaults, and the error must name the component, the object and what it lacks.
TEST_F(ChaseCameraConfigTest, AVehicleWithNothingToMeasureKeepsItsValuesAndSaysSo) {
    testsupport::LogCapture errors;
    ChaseCameraConfig* c = config();
    vehicle->setActive(true);
    EXPECT_EQ(c->distance, 10);
    EXPECT_EQ(c->height, 5);
    EXPECT_TRUE(errors.hasLine({"ChaseCameraConfig", "Truck", "renderer"})) << errors.text();
}

// The fields follow the order of the calls: the pitch after enabling, then distance, height and
// pitch after SetCameraSettings, and the pitch after SetSecondCameraSettings.
struct PresetCase {
    const char* name;
    bool smallTruck;
    float pitchAtEnable;
    float firstDistance, firstHeight, firstPitch;
    float secondPitch;
};
class ChaseCameraPresetTest : public ChaseCameraConfigTest, public testing::WithParamInterface<PresetCase> {};

TEST_P(ChaseCameraPresetTest, PitchAndTrailerPresets) {
    const PresetCase& p = GetParam();
    buildTruck();
    ChaseCameraConfig* c = config(p.smallTruck);
    // Read before enabling, so the check needs no knowledge of the camera's default distance.
    const float before = camera->distance;
    vehicle->setActive(true);
    EXPECT_EQ(c->cam.get(), camera);
    EXPECT_EQ(camera->target.get(), &vehicle->transform());
    EXPECT_FLOAT_EQ(camera->pitchAngle, p.pitchAtEnable);
    EXPECT_EQ(camera->distance, before) << "enabling sets no distance";

    testsupport::LogCapture infos{testsupport::LogCapture::Keep::Info};
    c->SetCameraSettings();
    EXPECT_TRUE(infos.contains("Its First trailer"));
    EXPECT_NEAR(camera->distance, p.firstDistance, 1e-3f);
    EXPECT_NEAR(camera->height, p.firstHeight, 1e-3f);
    EXPECT_FLOAT_EQ(camera->pitchAngle, p.firstPitch);

    // 45 is neither preset's pitch, so the next check passes only if the second preset writes the
    // pitch itself instead of relying on what the first one left.
    camera->pitchAngle = 45;
    c->SetSecondCameraSettings();
    EXPECT_FLOAT_EQ(camera->pitchAngle, p.secondPitch);
    EXPECT_TRUE(c->isSecondTrailer);
    EXPECT_NEAR(camera->distance, p.firstDistance, 1e-3f) << "the second trailer keeps the distance";
}

// Both cases use the same built truck. 11 and 2.4 are its half-extent of 4 times 2.75 and 0.6,
// whereas 8.06 and 4.5 are fixed values.
INSTANTIATE_TEST_SUITE_P(
    Trucks, ChaseCameraPresetTest,
    testing::Values(PresetCase{"Truck", false, 30.2f, 11, 2.4f, 30.2f, 30.2f},
                    // A small truck's first trailer ignores its measured size.
                    PresetCase{"SmallTruck", true, 20, 8.06f, 4.5f, 20, 20}),
    [](const testing::TestParamInfo<PresetCase>& info) { return std::string(info.param.name); });

TEST_F(ChaseCameraConfigTest, TheSecondTrailerPutsTheCameraStraightBehindTheVehicle) {
    buildTruck();
    ChaseCameraConfig* c = config();
    vehicle->setActive(true);
    c->SetCameraSettings();
    // The frame runs while the vehicle is at its old pose. None runs after the move, so the camera
    // can be at rest behind the new pose only if SetSecondCameraSettings places it there at once.
    frame();
    vehicle->transform().setPosition({30, 0, 30});
    vehicle->transform().setRotation(Quat::euler(0, 90, 0));
    c->SetSecondCameraSettings();
    EXPECT_TRUE(testsupport::near(camera->transform().position(), camera->restingPosition(), 1e-3f));
    EXPECT_TRUE(testsupport::near(camera->transform().rotation(), camera->restingRotation(), 0.05f));
}

TEST_F(ChaseCameraConfigTest, WithoutTheDrivingCameraNothingIsSetAndTheFieldIsNamed) {
    buildTruck();
    level->driveCamera = nullptr;
    // Every level is kept because the test also checks that an info message is absent, which a
    // capture of errors alone could not show.
    testsupport::LogCapture every{testsupport::LogCapture::Keep::Every};
    ChaseCameraConfig* c = config();
    vehicle->setActive(true);
    EXPECT_EQ(c->cam.get(), nullptr);
    EXPECT_TRUE(every.hasLine({"ChaseCameraConfig", "Truck", "driveCamera"})) << every.text();
    // With no camera both presets must return before doing anything. isSecondTrailer staying false
    // shows that the flag is not set ahead of that check.
    c->SetCameraSettings();
    c->SetSecondCameraSettings();
    EXPECT_FALSE(every.contains("Its First trailer"));
    EXPECT_FALSE(c->isSecondTrailer);
    EXPECT_EQ(camera->target.get(), nullptr);
}

// The camera object still exists and the controller's driveCamera still points to it, so a null
// cam shows that the lookup goes through the static instance and does not search the scene.
TEST_F(ChaseCameraConfigTest, WithoutALevelControllerNothingIsSet) {
    buildTruck();
    LevelManger::instance = nullptr;
    ChaseCameraConfig* c = config();
    vehicle->setActive(true);
    EXPECT_EQ(c->cam.get(), nullptr);
    EXPECT_EQ(camera->target.get(), nullptr);
}

}  // namespace

// VehicleController on the physics module: the truck as the game builds it, driven through its
// input fields.

#include <gtest/gtest.h>

#include "drive_test_support.h"
#include "tests/support/log_capture.h"
#include "platform/packages/drive/drive_scene_manager.h"
#include "platform/packages/drive/vehicle_rig.h"

namespace drivetest {
namespace {

using platform::VehicleController;

// Puts trucks on flat or bumpy ground, sets their inputs, lets simulated time run and checks
// speed, gear, heading, engine state and pose. Inputs stay in force until changed, so a test sets
// them once unless they depend on the current speed. A truck gets at least half a second to settle
// before it is driven. Further tests disable or hide a vehicle and bring it back, or follow which
// vehicle counts as the player's, a choice reached through static functions and so shared beyond
// one fixture.
class VehicleControllerTest : public DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        flatGround();
    }
};

TEST_F(VehicleControllerTest, SettlesOnItsWheelsWithTheTuningsMass) {
    VehicleController* v = truck();
    seconds(1);
    // Stops the test here on a null rig, which the next line would dereference.
    ASSERT_NE(v->rig(), nullptr);
    EXPECT_EQ(v->rig()->wheelsOnGround(), 6);
    EXPECT_FLOAT_EQ(v->rigidbody()->mass, v->tuning->mass);
    EXPECT_EQ(v->rigidbody()->centerOfMass, v->tuning->centerOfMass);
    EXPECT_NEAR(v->transform().up().y, 1.0f, 1e-3f);
    EXPECT_NEAR(v->speedKmh(), 0.0f, 0.5f);
    EXPECT_GT(v->transform().position().y, 1.0f) << "the chassis rides on the springs";
}

TEST_F(VehicleControllerTest, AcceleratesToSixtyAndReportsEngineState) {
    VehicleController* v = truck();
    seconds(1);
    v->SetInput(1, 0, 0, 0);
    const float t = secondsUntil(20, [&] { return v->speedKmh() >= 60; });
    // The time is bounded on both sides: a truck that is too quick fails too, and so does a
    // timeout, which gives no positive time.
    EXPECT_GE(t, 6.0f);
    EXPECT_LE(t, 10.0f);
    EXPECT_GT(v->gear(), 2);
    EXPECT_GT(v->rpm(), v->tuning->engine.idleRpm);
    EXPECT_GT(v->enginePitch(), v->tuning->sound.minPitch);
    EXPECT_GT(v->transform().position().z, 40.0f) << "it drove forward, along +Z";
}

TEST_F(VehicleControllerTest, BrakesToAStop) {
    VehicleController* v = truck();
    seconds(1);
    v->SetInput(1, 0, 0, 0);
    ASSERT_GT(secondsUntil(20, [&] { return v->speedKmh() >= 60; }), 0);
    v->SetInput(0, 1, 0, 0);
    const float t = secondsUntil(10, [&] { return std::fabs(v->speedKmh()) < 0.5f; });
    EXPECT_GT(t, 0);
    EXPECT_LT(t, 5.0f);
}

TEST_F(VehicleControllerTest, SteersWithTheInputsSign) {
    // Both trucks share one world, 40 m apart, and differ only in where they start and in the sign
    // of the steering.
    VehicleController* right = truck({-20, 1.5f, 0});
    VehicleController* left = truck({20, 1.5f, 0});
    seconds(0.5f);
    right->SetInput(0.5f, 0, 1, 0);
    left->SetInput(0.5f, 0, -1, 0);
    seconds(4);
    EXPECT_GT(heading(right->transform()), 20.0f);
    EXPECT_LT(heading(left->transform()), -20.0f);
}

TEST_F(VehicleControllerTest, ReversesAfterStoppingWithTheBrakeHeld) {
    VehicleController* v = truck();
    seconds(0.5f);
    // From a standstill the held brake selects reverse and drives the truck backwards, hence the
    // negative speed and z below.
    v->SetInput(0, 1, 0, 0);
    seconds(4);
    EXPECT_EQ(v->gear(), -1);
    EXPECT_LT(v->speedKmh(), -3.0f);
    EXPECT_LT(v->transform().position().z, -2.0f);
}

TEST_F(VehicleControllerTest, DisabledItIgnoresInputAndRollsOn) {
    VehicleController* v = truck();
    seconds(0.5f);
    v->SetInput(1, 0, 0, 0);
    ASSERT_GT(secondsUntil(20, [&] { return v->speedKmh() >= 40; }), 0);
    v->setEnabled(false);
    // Full brake and lock asked for while disabled: nothing of it may act.
    v->SetInput(0, 1, 1, 1);
    const float before = v->speedKmh();
    const float headingBefore = heading(v->transform());
    seconds(2);
    // Allows for rolling losses only. Braking from 60 km/h takes under 5 s in the test above, over
    // 12 km/h each second, so a working brake would cost about 24 km/h here.
    EXPECT_GT(v->speedKmh(), before - 1.5f);
    EXPECT_NEAR(heading(v->transform()), headingBefore, 1.0f);
    ASSERT_NE(v->rig(), nullptr) << "the wheels stay under it";
    EXPECT_EQ(v->rig()->wheelsOnGround(), 6);
    // The game halts it with drag on the body.
    v->rigidbody()->drag = 2;
    seconds(4);
    EXPECT_LT(std::fabs(v->speedKmh()), 2.0f);
    // Enabled again, it answers its input.
    v->rigidbody()->drag = 0;
    v->setEnabled(true);
    v->SetInput(1, 0, 0, 0);
    seconds(3);
    EXPECT_GT(v->speedKmh(), 10.0f);
}

TEST_F(VehicleControllerTest, NitrousDrainsWhileBoostingAndAddsSpeed) {
    // The first truck never gets the button and serves as the measure for the second, under the
    // same throttle.
    VehicleController* plain = truck({-10, 1.5f, 0});
    VehicleController* boosted = truck({10, 1.5f, 0});
    seconds(0.5f);
    plain->SetInput(1, 0, 0, 0);
    boosted->SetInput(1, 0, 0, 0);
    boosted->SetNitro(true);
    // Starting at 50 shows both sides in one run: some is left after 2 s and none after 4 s.
    boosted->nitrous = 50;
    seconds(2);
    EXPECT_TRUE(boosted->boosting());
    EXPECT_NEAR(boosted->nitrous, 50 - 2 * boosted->tuning->nitrousDrainRate, 1.0f);
    EXPECT_GT(boosted->speedKmh(), plain->speedKmh() + 4.0f);
    seconds(2);
    // Compared exactly: the drain has to stop at 0 and not run below it.
    EXPECT_EQ(boosted->nitrous, 0.0f);
    EXPECT_FALSE(boosted->boosting()) << "an empty bottle gives nothing";
    EXPECT_EQ(plain->nitrous, 100.0f) << "untouched without the button";
}

TEST_F(VehicleControllerTest, EngineAudioOffSilencesButKeepsThePitch) {
    VehicleController* v = truck();
    seconds(0.5f);
    v->SetInput(1, 0, 0, 0);
    seconds(2);
    EXPECT_GT(v->engineVolume(), 0.0f);
    v->engineAudioOff = true;
    frames(1);
    EXPECT_EQ(v->engineVolume(), 0.0f);
    // Checked after the switch to show that only the volume is cut while the pitch stays above its
    // minimum.
    EXPECT_GT(v->enginePitch(), v->tuning->sound.minPitch);
}

TEST_F(VehicleControllerTest, HiddenAndShownItIsRebuiltOnItsNewBody) {
    VehicleController* v = truck();
    seconds(0.5f);
    v->gameObject().setActive(false);
    // No frame has run, so hiding itself must drop the rig, which was built on the body of the
    // object now hidden.
    EXPECT_EQ(v->rig(), nullptr);
    frames(10);
    v->gameObject().setActive(true);
    seconds(1);
    ASSERT_NE(v->rig(), nullptr);
    // Showing the object gives it a new body; a rig still holding the old one would not move this
    // vehicle.
    EXPECT_EQ(&v->rig()->body(), v->rigidbody()->bulletBody());
    EXPECT_EQ(v->rig()->wheelsOnGround(), 6);
    v->SetInput(1, 0, 0, 0);
    seconds(2);
    EXPECT_GT(v->speedKmh(), 5.0f);
}

TEST_F(VehicleControllerTest, TheLastEnabledPlayerVehicleIsActive) {
    using platform::DriveSceneManager;
    // The choice is static, so this also checks that vehicles of earlier tests have left it.
    EXPECT_EQ(DriveSceneManager::activePlayerVehicle(), nullptr);
    VehicleController* a = truck({-10, 1.5f, 0});
    VehicleController* b = truck({10, 1.5f, 0});
    // No frame has run yet: a vehicle counts as soon as it is created, and the later one wins.
    EXPECT_EQ(DriveSceneManager::activePlayerVehicle(), b);
    b->isPlayer = false;
    // The flag is a plain field and no frame has run, so it must be looked at when the question is
    // asked, not only on enabling.
    EXPECT_EQ(DriveSceneManager::activePlayerVehicle(), a);
    b->isPlayer = true;
    // The flag is back on, but a disabled vehicle does not count, so the first truck stays active.
    b->setEnabled(false);
    EXPECT_EQ(DriveSceneManager::activePlayerVehicle(), a);
    DriveSceneManager::setPlayerNitrous(140);
    // A value above a full bottle is held at 100.
    EXPECT_EQ(a->nitrous, 100.0f);
    DriveSceneManager::setPlayerNitrous(30);
    EXPECT_EQ(DriveSceneManager::playerNitrous(), 30.0f);
    EXPECT_EQ(a->nitrous, 30.0f);
    // Only the active vehicle's bottle was changed.
    EXPECT_EQ(b->nitrous, 100.0f);
    world->destroy(&a->gameObject());
    frames(1);
    // The second truck still exists but is disabled, so nothing is left to be active.
    EXPECT_EQ(DriveSceneManager::activePlayerVehicle(), nullptr);
}

TEST_F(VehicleControllerTest, WithoutATuningItSaysSoAndDoesNothing) {
    GameObject* o = world->createObject("Bare");
    o->transform().setPosition({0, 2, 0});
    o->addComponent<platform::Rigidbody>();
    o->addComponent<platform::BoxCollider>()->size = {2, 1, 4};
    auto* v = o->addComponent<VehicleController>();
    // Capture starts before any frame runs, so it sees the message whichever frame brings it. Half
    // a second spans many frames, which is what makes a count of one meaningful.
    testsupport::LogCapture errors;
    seconds(0.5f);
    EXPECT_EQ(v->rig(), nullptr);
    ASSERT_EQ(errors.size(), 1u) << "said once";
    EXPECT_NE(errors[0].find("/Bare:VehicleController"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("tuning"), std::string::npos) << errors[0];
}

// Based on DriveTest directly, since the other fixture would lay flat ground as well.
class RoughGroundTest : public DriveTest {};

TEST_F(RoughGroundTest, HoldsItsLineAndStaysUprightAtEightyKmh) {
    roughGround(0.15f, 12.0f);
    // Starts far back to leave room: 40 s at 80 km/h is about 890 m, which ends near z = 190.
    VehicleController* v = truck({0, 2.5f, -700});
    seconds(1);
    float lowest = 1, fastest = 0;
    for (int k = 0; k < 40 * 60; ++k) {
        // Above 80 km/h a throttle of 0.2 remains, so the truck loses less speed than it would by
        // coasting.
        v->SetInput(v->speedKmh() < 80 ? 1.0f : 0.2f, 0, 0, 0);
        frames(1);
        fastest = std::max(fastest, v->speedKmh());
        // Settling and pulling away are left out. The value starts at 1 and would pass untouched
        // if 70 km/h were never reached, which the check on the fastest speed rules out.
        if (v->speedKmh() > 70) lowest = std::min(lowest, v->transform().up().y);
    }
    EXPECT_GE(fastest, 80.0f);
    EXPECT_GT(lowest, 0.95f);
    EXPECT_GT(v->speedKmh(), 70.0f);
    EXPECT_LT(std::fabs(v->transform().position().x), 30.0f) << "no wandering off the line";
}

}  // namespace
}  // namespace drivetest

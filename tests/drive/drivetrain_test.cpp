// The engine, gearbox and steering as arithmetic on a tuning.

#include <gtest/gtest.h>

#include "platform/packages/drive/drivetrain.h"

namespace drivetest {
namespace {

using namespace platform;

// Round figures keep the expected values easy to work by hand: with efficiency 1, drive force is
// torque * gear ratio * final drive / wheel radius.
VehicleParams tractor() {
    VehicleParams t;
    t.hasEngine = true;
    WheelTuning w;
    w.radius = 0.5f;
    w.drive = true;
    t.wheels = {w, w};
    t.engine.idleRpm = 800;
    t.engine.maxRpm = 3000;
    t.engine.launchRpm = 1200;
    t.engine.torqueCurve = {{800, 400}, {1600, 600}, {2800, 500}};
    t.engine.efficiency = 1;
    t.engine.engineBrakeTorque = 100;
    t.gearbox.ratios = {3, 2, 1};
    t.gearbox.reverseRatio = 3;
    t.gearbox.finalDrive = 4;
    t.gearbox.upShiftRpm = 2500;
    t.gearbox.downShiftRpm = 1000;
    t.gearbox.shiftTime = 0.2f;
    return t;
}

TEST(DrivetrainTest, TorqueFollowsTheCurveAndStopsAtTheLimiter) {
    const VehicleParams t = tractor();
    struct Case {
        float rpm, torque;
    };
    // Below the first curve point the torque holds at 400. Between points it is linear: 1200 is
    // halfway from 800 to 1600, giving 500. Past the last point it drops to 0, already at 2900
    // with maxRpm at 3000.
    for (Case c : {Case{500, 400}, Case{800, 400}, Case{1200, 500}, Case{1600, 600}, Case{2200, 550}, Case{2800, 500},
                   Case{2900, 0}, Case{3000, 0}}) {
        EXPECT_NEAR(engineTorqueAt(t.engine, c.rpm), c.torque, 0.01f) << c.rpm << " rpm";
    }
}

TEST(DrivetrainTest, EngineSpeedFromRoadSpeed) {
    const VehicleParams t = tractor();
    // 10 m/s on 0.5 m wheels is 20 rad/s; through 3 x 4 that is 240 rad/s, 2292 rpm.
    EXPECT_NEAR(engineRpmAtSpeed(t, 1, 10, 0.5f), 2291.8f, 0.5f);
    EXPECT_NEAR(engineRpmAtSpeed(t, 3, 10, 0.5f), 763.9f, 0.5f);
    // Reverse gear and backward speed cancel out, so engine speed stays positive.
    EXPECT_NEAR(engineRpmAtSpeed(t, -1, -10, 0.5f), 2291.8f, 0.5f);
}

TEST(DrivetrainTest, ShiftsUpPastTheUpShiftPointWithAPauseAndDownWithout) {
    const VehicleParams t = tractor();
    Drivetrain d(t);
    EXPECT_EQ(d.gear(), 1);
    // 11 m/s in first: 2521 rpm, past the up-shift point.
    EXPECT_EQ(d.step(0.02f, {1, 11}), 0.0f) << "no drive while the gear changes";
    EXPECT_EQ(d.gear(), 2);
    EXPECT_TRUE(d.shifting());
    // Ten steps of 0.02 s use up the 0.2 s shiftTime.
    for (int i = 0; i < 10; ++i) d.step(0.02f, {1, 11});
    EXPECT_FALSE(d.shifting());
    // Second at 11 m/s turns 1681 rpm: its torque times 2 x 4 over 0.5 m.
    EXPECT_NEAR(d.step(0.02f, {1, 11}), engineTorqueAt(t.engine, 1680.7f) * 8 / 0.5f, 1.0f);
    // Slowing to 2 m/s: down to first, at once.
    d.step(0.02f, {0, 2});
    // Second gear at 2 m/s would turn about 306 rpm, under the 1000 rpm down-shift point.
    EXPECT_EQ(d.gear(), 1);
    EXPECT_FALSE(d.shifting());
}

TEST(DrivetrainTest, StandingStartSlipsTheClutchAtLaunchRpm) {
    const VehicleParams t = tractor();
    Drivetrain d(t);
    const float force = d.step(0.02f, {1, 0});
    // Standing wheels would hold the engine at 0 rpm, so under throttle it runs at launchRpm
    // instead. The force is then 500 * 12 / 0.5 = 12000.
    EXPECT_NEAR(d.engineRpm(), 1200, 0.01f);
    EXPECT_NEAR(force, engineTorqueAt(t.engine, 1200) * 3 * 4 / 0.5f, 1.0f);
    d.step(0.02f, {0, 0});
    EXPECT_NEAR(d.engineRpm(), 800, 0.01f) << "idle with the throttle shut";
}

TEST(DrivetrainTest, ReversePushesBackwards) {
    const VehicleParams t = tractor();
    Drivetrain d(t);
    d.selectReverse();
    EXPECT_EQ(d.gear(), -1);
    // Twenty steps are 0.4 s, twice shiftTime, so no gear-change pause can hide the force read
    // next.
    for (int i = 0; i < 20; ++i) d.step(0.02f, {1, 0});
    EXPECT_LT(d.step(0.02f, {1, -1}), 0.0f);
    d.selectForward();
    EXPECT_EQ(d.gear(), 1);
}

TEST(DrivetrainTest, EngineBrakingGrowsWithRevs) {
    const VehicleParams t = tractor();
    Drivetrain d(t);
    // 0.1 m/s in first is only about 23 rpm at the wheels, well below idle.
    d.step(0.02f, {0, 0.1f});
    EXPECT_NEAR(d.engineBrakeForce(), 0.0f, 1.0f) << "none at idle";
    d.step(0.02f, {0, 8});  // first gear, 1833 rpm
    EXPECT_GT(d.engineBrakeForce(), 100.0f);
}

TEST(DrivetrainTest, FullLockNarrowsWithSpeed) {
    SteeringTuning s;
    s.maxAngle = 40;
    s.highSpeedAngle = 10;
    s.fadeSpeedKmh = 100;
    struct Case {
        float kmh, angle;
    };
    // The limit falls linearly from 40 to 10 degrees over 100 km/h, so 50 gives 25. The sign of
    // the speed is ignored, and above the fade speed the angle stays at 10.
    for (Case c : {Case{0, 40}, Case{50, 25}, Case{-50, 25}, Case{100, 10}, Case{180, 10}})
        EXPECT_NEAR(steerLimitAt(s, c.kmh), c.angle, 1e-4f) << c.kmh << " km/h";
}

TEST(DrivetrainTest, TheRackTurnsAtItsRate) {
    SteeringTuning s;
    s.maxAngle = 30;
    s.highSpeedAngle = 30;
    s.rate = 60;
    SteeringRack rack(s);
    EXPECT_NEAR(rack.step(0.25f, 1, 0), 15, 1e-4f);
    // At 60 degrees a second this step could add 30 to the present 15, but the rack stops at the
    // 30 degree limit.
    EXPECT_NEAR(rack.step(0.5f, 1, 0), 30, 1e-4f);
    EXPECT_NEAR(rack.step(0.25f, -1, 0), 15, 1e-4f);
}

TEST(DrivetrainTest, PitchRisesFromIdleToTheLimiter) {
    VehicleParams t = tractor();
    t.sound.minPitch = 0.5f;
    t.sound.maxPitch = 2.0f;
    EXPECT_FLOAT_EQ(enginePitchAt(t, 800), 0.5f);
    // 1900 rpm is halfway between idle at 800 and maxRpm at 3000, so the pitch is halfway between
    // 0.5 and 2.
    EXPECT_FLOAT_EQ(enginePitchAt(t, 1900), 1.25f);
    EXPECT_FLOAT_EQ(enginePitchAt(t, 3000), 2.0f);
}

}  // namespace
}  // namespace drivetest

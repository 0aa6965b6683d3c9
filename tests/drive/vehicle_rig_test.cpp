// The driving model on a bare Bullet world: how the default tanker accelerates, brakes, steers,
// reverses, rolls when unpowered, boosts, and stays upright on rough ground; the trailer on
// its hitch through a turn and over a hill.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "rig_world.h"

namespace drivetest {
namespace {

using platform::DriveInput;
using platform::VehicleRig;

// Drives vehicles through a physics world and compares the resulting speed, heading, gear, tilt or
// hitch gap with bounds wide enough for retuning. Each test follows one path: add the vehicle,
// step for a second so it settles on its springs, set the pedals, step on, then measure. An input
// stays in force until the next setInput, so many steps can follow one call. A step is 20 ms, so
// step(50) is one second and a loop bound of 30 * 50 is thirty seconds. Fixture tests share flat
// ground, while the others build their own world.
const btVector3 kTruckHalf(1.2f, 0.9f, 3.6f);
const btVector3 kTrailerHalf(1.25f, 1.0f, 5.0f);

// Every call builds a complete input, and whatever is left out is at rest: pedals(0, 1) is brake
// alone. A caller that adds steering must therefore repeat the throttle to keep it, as in
// pedals(1, 0, 1).
DriveInput pedals(float throttle, float brake = 0, float steer = 0, bool boost = false) {
    DriveInput in;
    in.throttle = throttle;
    in.brake = brake;
    in.steer = steer;
    in.boost = boost;
    return in;
}

class RigTest : public testing::Test {
protected:
    void SetUp() override { world.flatGround(); }

    // Tests call this twice and keep using the first reference, so the world must keep earlier
    // rigs at a stable address when another is added. The second call also steps the first truck
    // for another second.
    VehicleRig& truck(btVector3 at = {0, 1.5f, 0}, const char* file = "vehicles/tanker_truck.json") {
        VehicleRig& rig = world.addVehicle(tuning(file), kTruckHalf, at);
        world.step(50);  // settle on the springs
        return rig;
    }
    // Full throttle to `kmh`; returns the seconds it took (-1 when it never got there).
    float accelerateTo(VehicleRig& rig, float kmh, float limit = 30) {
        // Full throttle is still set on return, and any earlier steering has been replaced by
        // zero. The caller must set its own input before measuring anything else.
        rig.setInput(pedals(1));
        return world.stepUntil(limit, [&] { return rig.speedKmh() >= kmh; });
    }

    RigWorld world;
};

TEST_F(RigTest, ReachesSixtyInSixToTenSeconds) {
    VehicleRig& rig = truck();
    const float t = accelerateTo(rig, 60);
    RecordProperty("zeroToSixtySeconds", std::to_string(t));
    EXPECT_GE(t, 6.0f);
    EXPECT_LE(t, 10.0f);
    EXPECT_GT(rig.drivetrain().gear(), 2) << "the gearbox changes up on the way";
}

TEST_F(RigTest, TopSpeedIsThatOfALoadedTruck) {
    VehicleRig& rig = truck();
    rig.setInput(pedals(1));
    float top = 0;
    // Sixty simulated seconds. The peak is kept instead of the last reading, so a momentary dip at
    // the end does not count against the truck.
    for (int i = 0; i < 60 * 50; ++i) {
        world.step();
        top = std::max(top, rig.speedKmh());
    }
    RecordProperty("topSpeedKmh", std::to_string(top));
    EXPECT_GE(top, 90.0f);
    EXPECT_LE(top, 120.0f);
    // Forward gears count from 1 with one ratio each, so the number of the top gear equals the
    // number of ratios.
    EXPECT_EQ(rig.drivetrain().gear(), int(rig.tuning().gearbox.ratios.size()));
}

TEST_F(RigTest, BrakesFromSixtyToAStopInAFewSeconds) {
    VehicleRig& rig = truck();
    // A run that never reaches the speed returns -1, so the test ends here and takes no braking
    // figures from a slower start.
    ASSERT_GT(accelerateTo(rig, 60), 0);
    const btVector3 from = rig.body().getCenterOfMassPosition();
    rig.setInput(pedals(0, 1));
    // The first moment near zero is what counts: a brake held at a standstill engages reverse, so
    // the truck would move off again if stepping went on.
    const float t = world.stepUntil(10, [&] { return std::fabs(rig.forwardSpeed()) < 0.1f; });
    const float distance = (rig.body().getCenterOfMassPosition() - from).length();
    RecordProperty("brakingSeconds", std::to_string(t));
    RecordProperty("brakingMetres", std::to_string(distance));
    // 60 km/h is about 16.7 m/s, so stopping in 1.5 s would take roughly 11 m/s², more than
    // gravity. A timeout, reported as -1, fails this bound too.
    EXPECT_GT(t, 1.5f) << "no wall: a truck takes its time";
    EXPECT_LT(t, 5.0f);
    EXPECT_LT(distance, 40.0f);
    EXPECT_GT(uprightness(rig.body()), 0.98f);
}

TEST_F(RigTest, SteeringTurnsTheWayOfTheInput) {
    struct Case {
        float steer;
        // The expected side of the heading; 0 means the truck must hold a straight line.
        float sign;
    };
    for (Case c : {Case{1, 1}, Case{-1, -1}, Case{0.5f, 1}, Case{0, 0}}) {
        // A fresh world for each case starts the heading from zero and keeps trucks of earlier
        // cases out of the way.
        RigWorld w;
        w.flatGround();
        VehicleRig& rig = w.addVehicle(tuning("vehicles/tanker_truck.json"), kTruckHalf, {0, 1.5f, 0});
        w.step(50);
        rig.setInput(pedals(0.5f, 0, c.steer));
        w.step(150);
        const float heading = headingDegrees(rig.body());
        SCOPED_TRACE(testing::Message() << "steer " << c.steer << " heading " << heading);
        if (c.sign == 0) {
            EXPECT_NEAR(heading, 0.0f, 1.0f);
        } else {
            // Multiplying by the sign lets one bound serve both sides: a heading of -35 with sign
            // -1 becomes 35, which passes, while a turn the wrong way becomes negative and fails.
            EXPECT_GT(heading * c.sign, 20.0f);
            EXPECT_GT(rig.steerAngle() * c.sign, 0.0f);
        }
    }
}

TEST_F(RigTest, FullLockNarrowsWithSpeed) {
    VehicleRig& rig = truck();
    rig.setInput(pedals(0, 0, 1));
    world.step(100);
    const float standing = rig.steerAngle();
    // The run-up drops the steering input, so the truck gathers speed in a straight line before
    // full lock is asked for again.
    ASSERT_GT(accelerateTo(rig, 80, 40), 0);
    rig.setInput(pedals(1, 0, 1));
    world.step(10);
    EXPECT_NEAR(standing, rig.tuning().steering.maxAngle, 0.01f);
    EXPECT_LT(rig.steerAngle(), standing * 0.5f);
}

TEST_F(RigTest, HoldingTheBrakeAtAStandstillReverses) {
    VehicleRig& rig = truck();
    rig.setInput(pedals(0, 1));
    world.step(200);
    EXPECT_EQ(rig.drivetrain().gear(), -1);
    EXPECT_LT(rig.forwardSpeed(), -1.0f);
    // speedKmh is negative in reverse while the tuned limit is a positive figure, hence the minus
    // sign. A limit of 10 would allow down to -12, with 2 km/h of slack.
    EXPECT_GE(rig.speedKmh(), -rig.tuning().gearbox.reverseSpeedKmh - 2.0f);
    // The forward pedal now brakes, then drives forward again from the standstill.
    rig.setInput(pedals(1));
    const float t = world.stepUntil(10, [&] { return rig.forwardSpeed() > 1.0f; });
    EXPECT_GT(t, 0);
    EXPECT_EQ(rig.drivetrain().gear(), 1);
}

TEST_F(RigTest, UnpoweredItRollsOnWithoutBraking) {
    VehicleRig& coasting = truck({-10, 1.5f, 0});
    VehicleRig& unpowered = truck({10, 1.5f, 0});
    coasting.setInput(pedals(1));
    unpowered.setInput(pedals(1));
    // Both trucks have had the same input since standing still, so watching one is enough to bring
    // the pair to about the same speed.
    world.stepUntil(20, [&] { return unpowered.speedKmh() >= 40; });
    // Released pedals on one, a switched-off rig with the brake still asked for on the other.
    coasting.setInput(pedals(0));
    // Brake and steering are requested on purpose: with the power off the rig must ignore both,
    // which the heading and the applied brake confirm below.
    unpowered.setInput(pedals(0, 1, 1));
    unpowered.setPowered(false);
    const float start = unpowered.speedKmh();
    world.step(150);
    EXPECT_GT(unpowered.speedKmh(), start - 1.0f);
    EXPECT_LT(coasting.speedKmh(), unpowered.speedKmh() - 3.0f) << "engine braking and rolling resistance";
    EXPECT_NEAR(headingDegrees(unpowered.body()), 0.0f, 1.0f) << "no steering either";
    EXPECT_EQ(unpowered.appliedBrake(), 0.0f);
}

TEST_F(RigTest, NitrousPushesHarder) {
    VehicleRig& plain = truck({-10, 1.5f, 0});
    VehicleRig& boosted = truck({10, 1.5f, 0});
    plain.setInput(pedals(1));
    // Boost is the only difference between the trucks, which run side by side 20 m apart, so the
    // speed gap after three seconds comes from it.
    boosted.setInput(pedals(1, 0, 0, true));
    world.step(150);
    EXPECT_GT(boosted.speedKmh(), plain.speedKmh() + 5.0f);
}

TEST(RigRoughGround, StaysUprightAtEightyKmh) {
    RigWorld world;
    world.bumpyGround(0.15f, 12.0f, 1500);
    // The truck drives towards +z, and 50 s at 80 km/h covers about 1.1 km, so it starts far back
    // to have that distance ahead of it.
    VehicleRig& rig = world.addVehicle(tuning("vehicles/tanker_truck.json"), kTruckHalf, {0, 2.0f, -700});
    world.step(50);
    float lowest = 1, fastest = 0;
    for (int i = 0; i < 50 * 50; ++i) {
        rig.setInput(pedals(rig.speedKmh() < 80 ? 1.0f : 0.2f));
        world.step();
        // Tilt counts only at speed. Since lowest starts at 1, it would pass with no samples at
        // all; the check that 80 km/h was reached rules that out.
        if (rig.speedKmh() > 70) lowest = std::min(lowest, uprightness(rig.body()));
        fastest = std::max(fastest, rig.speedKmh());
    }
    EXPECT_GE(fastest, 80.0f);
    // The cosine of 18 degrees is about 0.951, which is where the bound comes from.
    EXPECT_GT(lowest, 0.95f) << "no roll beyond 18 degrees";
    EXPECT_GT(rig.speedKmh(), 70.0f) << "nothing caught the chassis";
}

// ---------------------------------------------------------------- trailer on the hitch

float hitchGap(VehicleRig& truck, VehicleRig& trailer) {
    const auto h = truck.tuning().hitch;
    const auto k = trailer.tuning().kingpin;
    const btVector3 a = truck.body().getWorldTransform() * truck.bodyPoint({h.x, h.y, h.z});
    const btVector3 b = trailer.body().getWorldTransform() * trailer.bodyPoint({k.x, k.y, k.z});
    return (a - b).length();
}

// Plain pointers to rigs that were added to the caller's world; they must not be used after that
// world is gone.
struct Rig2 {
    VehicleRig* truck;
    VehicleRig* trailer;
};

Rig2 truckWithTrailer(RigWorld& world) {
    const auto& t = tuning("vehicles/tanker_truck.json");
    const auto& tt = tuning("vehicles/trailer.json");
    const btVector3 at(0, 1.5f, 0);
    VehicleRig& truck = world.addVehicle(t, kTruckHalf, at);
    const btVector3 hitch = at + btVector3(t.hitch.x, t.hitch.y, t.hitch.z);
    // Places the trailer so that its kingpin lies exactly on the hitch before coupling. With the
    // hitch at z = -3 and the kingpin at z = 4, the trailer goes to z = -7. A misplaced trailer
    // would start with a gap for the joint to close.
    VehicleRig& trailer = world.addVehicle(tt, kTrailerHalf, hitch - btVector3(tt.kingpin.x, tt.kingpin.y, tt.kingpin.z));
    world.couple(truck, trailer);
    world.step(50);
    return {&truck, &trailer};
}

TEST(RigTrailer, TracksThroughANinetyDegreeTurn) {
    RigWorld world;
    world.flatGround();
    auto [truck, trailer] = truckWithTrailer(world);
    float worst = 0, wobble = 0, lastYawRate = 0;
    bool turning = false, turned = false;
    for (int i = 0; i < 30 * 50 && !turned; ++i) {
        // Straight up to 25 km/h, then full lock to the right at that speed.
        turning = turning || truck->speedKmh() >= 25;
        truck->setInput(pedals(truck->speedKmh() < 25 ? 0.6f : 0.0f, 0, turning ? 1.0f : 0.0f));
        world.step();
        worst = std::max(worst, hitchGap(*truck, *trailer));
        const float yawRate = trailer->body().getAngularVelocity().y();
        wobble = std::max(wobble, std::fabs(yawRate - lastYawRate));
        lastYawRate = yawRate;
        turned = headingDegrees(trailer->body()) > 90;
    }
    EXPECT_TRUE(turned);
    EXPECT_LT(worst, 0.03f);
    EXPECT_LT(wobble, 0.1f) << "yaw rate change in one 20 ms step: jitter";
    EXPECT_GT(uprightness(trailer->body()), 0.98f);
}

TEST(RigTrailer, StaysCoupledOverAHill) {
    RigWorld world;
    world.hillGround(40, 50, 5);
    auto [truck, trailer] = truckWithTrailer(world);
    float worst = 0, highest = 0;
    truck->setInput(pedals(1));
    // Ends once the truck is past z = 140 or after 25 seconds, so a truck stuck on the slope fails
    // the distance check instead of looping on.
    for (int i = 0; i < 25 * 50 && truck->body().getCenterOfMassPosition().z() < 140; ++i) {
        truck->setInput(pedals(truck->speedKmh() < 40 ? 1.0f : 0.0f));
        world.step();
        worst = std::max(worst, hitchGap(*truck, *trailer));
        highest = std::max(highest, trailer->body().getCenterOfMassPosition().y());
    }
    EXPECT_GT(truck->body().getCenterOfMassPosition().z(), 140.0f) << "it made it over";
    // Shows that the trailer really climbed, since a route around or through the hill would keep
    // its centre low.
    EXPECT_GT(highest, 5.0f);
    EXPECT_LT(worst, 0.03f);
    EXPECT_EQ(trailer->wheelsOnGround(), 4);
}

}  // namespace
}  // namespace drivetest

// The flying vehicle's controller: its steering rules, the forced climb, thrust, crashes, water
// and the ground ray that hands back to the truck.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hud/ui_manager_object.h"
#include "platform/core/game_object.h"
#include "platform/core/quat.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/log_capture.h"
#include "tests/vehicle/flight_rig.h"

namespace {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;
using testsupport::LogCapture;
using vehicletest::signedAngle;

// One stick position held for 2 s, with the limits the angles must end within. Pitch and roll are
// given as ranges and yaw as a value with a tolerance.
struct SteerCase {
    const char* name;
    float startPitch;  // degrees, negative = nose up
    float h;
    float v;
    // After 2 s of 50 frames a second:
    float pitchMin, pitchMax;
    // Negative roll is a bank to the right, positive to the left.
    float rollMin, rollMax;
    float yaw;
    float yawTol;
};

class CarControllerSteerTest : public testsupport::GameWorldFixture, public testing::WithParamInterface<SteerCase> {};

TEST_P(CarControllerSteerTest, TheStickTurnsBanksAndLevelsAsTheRulesSay) {
    const SteerCase& c = GetParam();
    // The object is detached and no frame is run, so the steer calls below are the only thing that
    // turns it.
    platform::GameObject* o = world->createDetached("Plane");
    auto* car = o->addComponent<CarController>();
    o->transform().setRotation(Quat::euler(c.startPitch, 0, 0));
    // 100 steps of 0.02 s make the 2 s, independent of the fixture's own frame length.
    for (int k = 0; k < 100; ++k) car->steer(c.h, c.v, 0.02f);
    const Vec3 e = o->transform().eulerAngles();
    // Converts angles such as 350 to -10, the form in which the limits are written.
    EXPECT_GE(signedAngle(e.x), c.pitchMin);
    EXPECT_LE(signedAngle(e.x), c.pitchMax);
    EXPECT_GE(signedAngle(e.z), c.rollMin);
    EXPECT_LE(signedAngle(e.z), c.rollMax);
    EXPECT_NEAR(signedAngle(e.y), c.yaw, c.yawTol);
}

// Levelling and banking both close 0.02 x 0.5 = 0.01 of the remaining gap in a step. After 100
// steps 0.99^100, about 0.37, is left: -30 becomes about -11, and a bank towards 25 reaches about
// 15.8. Yaw and pitch from the stick are plain products, such as 0.11 x 50 x 2 = 11 degrees.
INSTANTIATE_TEST_SUITE_P(
    Rules, CarControllerSteerTest,
    testing::Values(
        // Exactly 0 levels the nose a little each frame (factor dt x 0.5): from -30 to about -11.
        SteerCase{"ReleasedStickLevelsTheNose", -30, 0, 0, -13, -9, -0.01f, 0.01f, 0, 0.5f},
        // Any other vertical input keeps the pitch it makes: -30 + 0.001 x 50 x 2 s.
        SteerCase{"TinyVerticalInputKeepsThePitch", -30, 0, 0.001f, -29.95f, -29.85f, -0.01f, 0.01f, 0, 0.5f},
        SteerCase{"FullPullClimbsAtFiftyDegreesASecond", 0, 0, -0.5f, -50.5f, -49.5f, -0.01f, 0.01f, 0, 0.5f},
        // Inside +-0.1 the vehicle yaws (0.1 x 50 x 2 s) but does not bank.
        SteerCase{"EdgeOfTheDeadZoneYawsWithoutBank", 0, 0.1f, 0, -0.01f, 0.01f, -0.01f, 0.01f, 10, 0.5f},
        SteerCase{"LeftEdgeOfTheDeadZoneYawsWithoutBank", 0, -0.1f, 0, -0.01f, 0.01f, -0.01f, 0.01f, -10, 0.5f},
        // Past it, a right turn banks towards -25 (about -16 after 2 s), a left one towards +25;
        // yawing about the banked up axis tips the nose a little.
        SteerCase{"RightTurnBanksRightwards", 0, 0.11f, 0, -8, 8, -18, -14, 11, 2},
        SteerCase{"LeftTurnBanksLeftwards", 0, -0.5f, 0, -8, 8, 14, 18, -50, 2}),
    [](const testing::TestParamInfo<SteerCase>& i) { return std::string(i.param.name); });

class CarControllerTest : public vehicletest::FlightRig {};

TEST_F(CarControllerTest, TheFirstTwoSecondsClimbAtThirtyFiveDegreesASecondWhateverTheStick) {
    stick->setAxis(platform::InputSource::Script, "Vertical", 1);  // full nose down, ignored
    takeOff();
    CarController* car = flyCar();
    ASSERT_TRUE(car);
    EXPECT_TRUE(car->StartForce);
    // The climb is measured as a difference, so the pitch the vehicle takes off with does not
    // matter.
    const float before = signedAngle(flyer()->transform().eulerAngles().x);
    seconds(1);
    EXPECT_NEAR(signedAngle(flyer()->transform().eulerAngles().x) - before, -35, 1.5f);
    // During the forced climb vAxis holds the climb constant in place of the stick's 1.
    EXPECT_FLOAT_EQ(car->vAxis, CarController::kStartClimb);
    // Brings the flight to 2.1 s, just past the forced climb. The stick is still held at 1, so
    // that value now shows through.
    seconds(1.1);
    EXPECT_FALSE(car->StartForce);
    EXPECT_FLOAT_EQ(car->vAxis, 1) << "the stick counts again after 2 s";
}

TEST_F(CarControllerTest, TheSliderStartsAtAThirdAndThrustPushesAlongTheNose) {
    takeOff();
    CarController* car = flyCar();
    ASSERT_TRUE(car);
    // The slider and the controller's own throttle must agree at take-off, before anything has
    // moved the slider.
    EXPECT_FLOAT_EQ(slider->value, CarController::kStartThrottle);
    EXPECT_FLOAT_EQ(car->gasThrottle, CarController::kStartThrottle);
    slider->setValue(1);
    seconds(0.5);
    const Vec3 v = flyer()->getComponent<platform::Rigidbody>()->velocity();
    const Vec3 nose = flyer()->transform().forward();
    // The dot product is the part of the velocity that points along the nose, so sideways motion
    // or a fall across it does not count as thrust.
    EXPECT_GT(Vec3::dot(v, nose), 1.0f) << "thrust along the nose";
}

TEST_F(CarControllerTest, ACollisionCrashesOnlyAboveHalfThrottle) {
    takeOff();
    CarController* car = flyCar();
    ASSERT_TRUE(car);
    platform::GameObject* wings = car->flyWings.get();
    // A hand-made collision with only the object filled in, passed straight to the handler, so no
    // real impact is needed.
    platform::Collision bump;
    bump.gameObject = ground;

    // Opened after take-off, so the counts below cover just the two bumps.
    LogCapture info(LogCapture::Keep::Info);
    // The limit is exclusive: exactly 0.5 must leave everything as it was, while 0.51 crashes.
    slider->setValue(0.5f);
    car->onCollisionEnter(bump);
    EXPECT_FALSE(car->explesionPartical->activeSelf());
    EXPECT_TRUE(wings->activeSelf());
    EXPECT_FALSE(shake->enabled());
    EXPECT_FLOAT_EQ(slider->value, 0.5f);
    EXPECT_EQ(info.count("Crashed"), 0);

    slider->setValue(0.51f);
    car->onCollisionEnter(bump);
    EXPECT_TRUE(car->explesionPartical->activeSelf());
    EXPECT_FALSE(wings->activeSelf());
    EXPECT_TRUE(shake->enabled()) << "the flight camera's child shakes";
    EXPECT_FLOAT_EQ(PanWM::shake_value, 1);
    EXPECT_FLOAT_EQ(slider->value, 0) << "the throttle is cut, so a second bump is ignored";
    EXPECT_EQ(info.count("Crashed"), 1);
}

// The pass or fail of a hand-over at one height; the ray is expected to hit the ground in all of
// the listed cases.
struct GroundRayCase {
    const char* name;
    float height;  // above the ground's top
    bool handedOver;
};

class CarControllerGroundRayTest : public vehicletest::FlightRig, public testing::WithParamInterface<GroundRayCase> {};

TEST_P(CarControllerGroundRayTest, TheDescentHandsOverOnlyBelowTenUnits) {
    const GroundRayCase& c = GetParam();
    takeOff();
    // Starts the descent, in which the ground ray takes effect. The flying vehicle still exists
    // right after the call, so it can be moved below.
    controller->EndFly();
    platform::GameObject* plane = flyer();
    ASSERT_TRUE(plane);
    plane->getComponent<platform::Rigidbody>()->useGravity = false;  // hold it where the case puts it
    plane->transform().setPositionAndRotation({40, c.height, 60}, Quat::euler(0, 30, 0));
    // Raised so that the 0 read after the frame can only come from the ray's hit.
    slider->setValue(0.8f);
    frame();
    EXPECT_FLOAT_EQ(slider->value, 0) << "any hit cuts the throttle";
    EXPECT_EQ(truck->activeSelf(), c.handedOver);
    // After a hand-over there may be no flying controller left, so the null test has to come
    // before isEndFly is read.
    EXPECT_EQ(flyCar() != nullptr && flyCar()->isEndFly, !c.handedOver);
    if (c.handedOver) {
        // The truck must appear where the flying vehicle was, not where it was parked at take-off.
        EXPECT_NEAR(truck->transform().position().x, 40, 0.05f);
        EXPECT_NEAR(truck->transform().position().y, c.height, 0.05f);
        EXPECT_TRUE(driveCamera->activeSelf());
        EXPECT_FALSE(flyCamera->activeSelf());
        // The hand-over shows in the frame of the hit, but the flying vehicle is checked as gone
        // only after one more.
        frame();
        EXPECT_EQ(flyer(), nullptr) << "the flying vehicle is gone";
    }
}

// 60 shows that a distant hit cuts the throttle without a hand-over; 10.01 and 9.9 close in on the
// limit from either side.
INSTANTIATE_TEST_SUITE_P(Heights, CarControllerGroundRayTest,
                         testing::Values(GroundRayCase{"High", 60, false}, GroundRayCase{"AtTen", 10.01f, false},
                                         GroundRayCase{"JustBelowTen", 9.9f, true}),
                         [](const testing::TestParamInfo<GroundRayCase>& i) { return std::string(i.param.name); });

TEST_F(CarControllerTest, NoGroundBelowKeepsItFalling) {
    takeOff();
    controller->EndFly();
    // Switched off before a frame has run since EndFly, so the ray has no chance to hit it.
    ground->setActive(false);
    slider->setValue(0.8f);
    seconds(0.5);
    ASSERT_TRUE(flyCar());
    EXPECT_TRUE(flyCar()->isEndFly);
    // The counterpart of the ground ray cases: with no hit the throttle is left alone.
    EXPECT_FLOAT_EQ(slider->value, 0.8f);
    EXPECT_LT(flyer()->getComponent<platform::Rigidbody>()->velocity().y, -1) << "gravity is on";
    EXPECT_FALSE(truck->activeSelf());
}

// The fail flow is asked for by the panel manager; a detached one records the request.
struct FailCase {
    const char* name;
    const char* tag;
    // Low and full throttle are both tried with water, which, unlike a collision, must fail at
    // either.
    float throttle;
    bool fails;
};

class CarControllerFailTest : public vehicletest::FlightRig, public testing::WithParamInterface<FailCase> {};

TEST_P(CarControllerFailTest, WaterAlwaysFailsOtherTriggersNever) {
    const FailCase& c = GetParam();
    GameObject* holder = world->createDetached("Panels");
    // Made inactive before it joins the scene, so the panel manager added below does not start up
    // and only records the request.
    holder->setActive(false);
    world->attachToScene(holder);
    auto* panels = holder->addComponent<UIManagerObject>();
    // The controller reaches the manager through this static pointer, so it is set by hand before
    // the trigger is sent.
    UIManagerObject::instance = panels;
    takeOff();
    slider->setValue(c.throttle);
    GameObject* volume = world->createObject("Volume");
    volume->setTag(c.tag);
    auto* box = volume->addComponent<platform::BoxCollider>();
    box->isTrigger = true;
    flyCar()->onTriggerEnter(*box);
    EXPECT_EQ(panels->isAnyPanel, c.fails);
    // The static outlives this test's world, so it must be cleared or the next test would find a
    // dangling pointer. The check above is an EXPECT, which lets this line run even when it fails.
    UIManagerObject::instance = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Volumes, CarControllerFailTest,
                         testing::Values(FailCase{"WaterAtLowThrottle", "Water", 0.1f, true},
                                         FailCase{"WaterAtFullThrottle", "Water", 1, true},
                                         FailCase{"CoinAtFullThrottle", "coin", 1, false}),
                         [](const testing::TestParamInfo<FailCase>& i) { return std::string(i.param.name); });

TEST_F(CarControllerTest, LeftShiftBrakesWithDragAndReleasingItEasesOff) {
    takeOff();
    auto* body = flyer()->getComponent<platform::Rigidbody>();
    input->keyEvent(platform::Key::LeftShift, true);
    // One frame is enough for the key to reach the body's drag, both on pressing and on releasing.
    frame();
    EXPECT_FLOAT_EQ(body->drag, 3);
    input->keyEvent(platform::Key::LeftShift, false);
    frame();
    EXPECT_FLOAT_EQ(body->drag, 0.5f);
}

TEST_F(CarControllerTest, EndFlyFoldsTheWingsAndHidesThemTwoSecondsLater) {
    takeOff();
    CarController* car = flyCar();
    platform::GameObject* wings = car->flyWings.get();
    auto* flames = wings->getComponent<ParticilController>();
    // The tween is read from the third child of the wings, so the order of the children in the rig
    // matters.
    auto* flap = wings->transform().child(2)->gameObject().getComponent<platform::RotationTween>();
    EXPECT_TRUE(flap->enabled()) << "the wing tweens play in flight";
    seconds(2.1);
    EXPECT_TRUE(flames->fireparticleLeft->activeSelf()) << "the flames light 2 s after take-off";
    ground->setActive(false);  // no touch-down while the wings fold
    controller->EndFly();
    // Checked before a frame runs: EndFly stops the tweens within the call itself.
    EXPECT_FALSE(flap->enabled());
    // The flames are out by now but the wings must still show. The 2 s that follow make 2.2 s
    // since EndFly, past the delay after which they are hidden.
    seconds(0.2);
    EXPECT_FALSE(flames->fireparticleLeft->activeSelf());
    EXPECT_TRUE(wings->activeSelf());
    seconds(2);
    EXPECT_FALSE(wings->activeSelf());
}

}  // namespace

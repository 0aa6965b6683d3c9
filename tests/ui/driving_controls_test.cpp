// The on-screen driving controls feed the virtual axes and buttons: hold buttons, the steering
// wheel, tilt and the joystick package's on-screen stick, one pointer each and at the same time.

#include "platform/core/quat.h"
#include "platform/packages/joystick/on_screen_joystick.h"
#include "platform/ui/driving_controls.h"
#include "ui_test_support.h"

namespace {

using platform::Vec2;

// Drives the on-screen controls with simulated pointers, keys and accelerometer readings, then
// checks what they feed into the virtual input. The controls sit under one canvas object, so a
// test can hide them together, and they share virtual axes and buttons by name. Pointer ids tell
// the fingers apart: one can hold a pedal while another turns the wheel. Screen positions are in
// pixels with y running down, while element offsets count from the canvas centre with y running
// up.
class DrivingTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        hud = &canvas()->gameObject();
    }
    // The name serves both as the object's name and as the virtual button's name, so two pedals
    // made with the same name hold the same virtual button.
    platform::HoldButton* pedal(const std::string& name, Vec2 position) {
        platform::Image* img = image(name, hud, {200, 200}, position);
        auto* b = img->gameObject().addComponent<platform::HoldButton>();
        b->buttonName = name;
        return b;
    }
    // A 300x300 wheel left of centre: its centre is at (360, 740) on screen.
    platform::SteeringWheelControl* wheel() {
        platform::Image* img = image("Wheel", hud, {300, 300}, {-600, -200});
        return img->gameObject().addComponent<platform::SteeringWheelControl>();
    }
    // Drags pointer `id` round the wheel's centre from one angle to another (degrees,
    // anticlockwise on screen from the right), in small steps, starting with a press.
    void turn(int id, Vec2 centre, float from, float to, bool pressFirst = true) {
        // Screen y runs down, so the sine is negated to make positive angles anticlockwise. The
        // 120 pixel radius stays inside the wheel's half-width of 150, so a press lands on the
        // wheel.
        auto at = [&](float deg) {
            const float r = deg * platform::kDeg2Rad;
            return centre + Vec2{120 * std::cos(r), -120 * std::sin(r)};
        };
        if (pressFirst) press(id, at(from));
        // Steps are at most 15 degrees because a pair of positions cannot tell a long turn from
        // the short way round: 265 degrees anticlockwise ends where 95 clockwise does. From 135 to
        // 400 this makes 18 steps.
        const int steps = static_cast<int>(std::ceil(std::fabs(to - from) / 15));
        for (int k = 1; k <= steps; ++k) moveTo(id, at(from + (to - from) * k / steps));
    }
    platform::GameObject* hud = nullptr;
    // Follows from the offset in wheel() on a 1920x1080 screen: 960 - 600 = 360 and 540 + 200 =
    // 740. Change both together. The joystick test puts its base at the same offset and reuses
    // this point.
    const Vec2 wheelCentre{360, 740};
};

TEST_F(DrivingTest, AHoldButtonHoldsItsVirtualButtonWhileThePointerIsDown) {
    platform::HoldButton* throttle = pedal("Throttle", {700, -300});
    const Vec2 on = centreOf(&throttle->gameObject());
    press(1, on);
    EXPECT_TRUE(virtualInput->buttonDown("Throttle")) << "in the same frame";
    EXPECT_TRUE(virtualInput->buttonHeld("Throttle"));
    EXPECT_EQ(throttle->state(), platform::Selectable::State::Pressed);
    moveTo(1, {100, 100});
    EXPECT_TRUE(virtualInput->buttonHeld("Throttle")) << "a thumb sliding off keeps the pedal";
    release(1, {100, 100});
    EXPECT_TRUE(virtualInput->buttonUp("Throttle"));
    EXPECT_FALSE(virtualInput->buttonHeld("Throttle"));
    EXPECT_FALSE(throttle->isHeld());
}

TEST_F(DrivingTest, TwoPointersOnAHoldButtonHoldItUntilBothLift) {
    platform::HoldButton* nitro = pedal("Nitro", {0, 0});
    platform::HoldButton* spare = pedal("Nitro", {500, 0});  // a second Nitro button
    press(1, {960, 540});
    // Both pointers are on the first button, which covers 860..1060 by 440..640, so lifting one
    // must neither drop the hold nor report a button-up.
    press(2, {980, 560});
    release(1, {960, 540});
    EXPECT_TRUE(virtualInput->buttonHeld("Nitro"));
    EXPECT_FALSE(virtualInput->buttonUp("Nitro"));
    // The second button is pressed before the first one is let go, so the shared virtual button
    // passes from one to the other without a gap.
    press(3, centreOf(&spare->gameObject()));
    release(2, {980, 560});
    EXPECT_TRUE(virtualInput->buttonHeld("Nitro")) << "the other Nitro button still holds it";
    EXPECT_FALSE(nitro->isHeld());
    release(3, centreOf(&spare->gameObject()));
    EXPECT_FALSE(virtualInput->buttonHeld("Nitro"));
}

TEST_F(DrivingTest, TheWheelSteersInProportionWhileAPedalIsHeld) {
    platform::HoldButton* throttle = pedal("Throttle", {700, -300});
    platform::SteeringWheelControl* w = wheel();
    press(1, centreOf(&throttle->gameObject()));
    // A quarter turn clockwise: from the top of the wheel to its right.
    turn(2, wheelCentre, 90, 0);
    EXPECT_NEAR(w->angle(), -90, 0.01f);
    // Full lock is 180 degrees, and clockwise, a negative angle, steers right: 90 / 180 = 0.5.
    EXPECT_NEAR(virtualInput->axis("Horizontal"), 0.5f, 1e-4);
    EXPECT_TRUE(virtualInput->buttonHeld("Throttle"));
    // The wheel image turned with it.
    const platform::Vec3 x = w->transform().localRotation() * platform::Vec3::right();
    EXPECT_NEAR(std::atan2(x.y, x.x) * platform::kRad2Deg, -90, 0.01f);
    // Back the other way, past the centre: steering left.
    turn(2, wheelCentre, 0, 135, false);
    // The pointer carries on from where it was without a new press, so the turn adds to the old
    // angle: -90 + 135 = 45, which gives -45 / 180 = -0.25.
    EXPECT_NEAR(virtualInput->axis("Horizontal"), -0.25f, 1e-4);
    // It stops at the lock.
    turn(2, wheelCentre, 135, 400, false);
    // The drag would bring the angle to 45 + 265 = 310, and the lock holds it at 180.
    EXPECT_NEAR(w->angle(), 180, 0.01f);
    EXPECT_NEAR(virtualInput->axis("Horizontal"), -1, 1e-4);
    EXPECT_TRUE(virtualInput->buttonHeld("Throttle"));
}

TEST_F(DrivingTest, ReleasedTheWheelTurnsBackToTheCentre) {
    platform::SteeringWheelControl* w = wheel();
    turn(1, wheelCentre, 90, -45);  // 135° clockwise
    ASSERT_NEAR(w->angle(), -135, 0.01f);
    // The point lies 45 degrees below the right of the centre, where the drag ended, so the
    // release itself adds no turn.
    release(1, wheelCentre + Vec2{85, 85});
    const float afterRelease = w->angle();
    // The return speed is 540 degrees a second at 60 frames a second, so 9 degrees a frame: -135
    // becomes -126.
    EXPECT_NEAR(afterRelease, -135 + 540.0f / 60, 0.01f) << "one frame of return";
    frames(5);
    EXPECT_NEAR(w->angle(), afterRelease + 5 * 9.0f, 0.01f);
    // From -81 the centre is nine frames away. The remaining frames show that the wheel stops at
    // exactly 0 and does not swing past it.
    frames(30);
    EXPECT_EQ(w->angle(), 0);
    EXPECT_EQ(virtualInput->axis("Horizontal"), 0);
}

struct TiltCase {
    float accelerationX;
    float steering;
};

TEST_F(DrivingTest, TiltSteersByTheAccelerometerWithADeadZone) {
    auto* tilt = hud->addComponent<platform::TiltControl>();
    tilt->source = platform::TiltSource::Accelerometer;
    tilt->deadZone = 0.1f;
    tilt->maxTilt = 0.5f;
    // The reading is divided by maxTilt and limited to 1, then the range beyond the dead zone is
    // stretched to start from 0. For 0.25 that is 0.5, then (0.5 - 0.1) / (1 - 0.1) = 0.444. The
    // dead zone applies after the division: 0.049 counts as 0.098, just inside it.
    const TiltCase cases[] = {{0, 0}, {0.02f, 0}, {-0.049f, 0}, {0.25f, 0.4f / 0.9f}, {-0.25f, -0.4f / 0.9f},
                              {0.5f, 1}, {0.9f, 1}, {-0.6f, -1}};
    for (const TiltCase& c : cases) {
        input->setAcceleration({c.accelerationX, -0.9f, 0.1f});
        frame();
        EXPECT_NEAR(tilt->steering(), c.steering, 1e-5) << c.accelerationX;
        EXPECT_NEAR(virtualInput->axis("Horizontal"), c.steering, 1e-5) << c.accelerationX;
    }
    tilt->invert = true;
    input->setAcceleration({0.5f, -0.9f, 0});
    frame();
    EXPECT_NEAR(virtualInput->axis("Horizontal"), -1, 1e-5);
}

TEST_F(DrivingTest, OnDesktopsKeysOrTheMouseStandInForTilting) {
    auto* tilt = hud->addComponent<platform::TiltControl>();
    tilt->source = platform::TiltSource::Keys;
    input->keyEvent(platform::Key::Right, true);
    frame();
    EXPECT_EQ(tilt->steering(), 1);
    input->keyEvent(platform::Key::A, true);
    frame();
    // Right and A are held together and cancel out. Letting go of Right then leaves A steering
    // fully left.
    EXPECT_EQ(tilt->steering(), 0);
    input->keyEvent(platform::Key::Right, false);
    frame();
    EXPECT_EQ(tilt->steering(), -1);
    input->keyEvent(platform::Key::A, false);

    tilt->source = platform::TiltSource::MousePosition;
    tilt->deadZone = 0.1f;
    // The distance from the middle of the screen is taken as a share of half its width: 1440 gives
    // 480 / 960 = 0.5, then 0.444 past the dead zone. 1000 gives 0.042, which is inside it.
    const std::pair<float, float> cases[] = {{960, 0}, {1000, 0}, {1920, 1}, {0, -1}, {1440, 0.4f / 0.9f}};
    for (const auto& [x, steering] : cases) {
        input->pointerMove(0, {x, 500});
        frame();
        EXPECT_NEAR(tilt->steering(), steering, 1e-5) << x;
    }
}

TEST_F(DrivingTest, TheJoystickKnobGivesBothAxesWithinItsRadiusAndRecentres) {
    platform::Image* base = image("Stick", hud, {300, 300}, {-600, -200});  // centre (360, 740)
    auto* stick = base->gameObject().addComponent<platform::OnScreenJoystick>();
    stick->radius = 100;
    auto* knob = element("Knob", &base->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80});
    knob->addComponent<platform::Image>();
    stick->knob = knob->getComponent<platform::RectTransform>();
    // The press is outside the 80x80 knob, which reaches 40 units from the centre, and about 71
    // units out, so the radius of 100 does not limit it yet. Up on screen is positive on the
    // vertical axis.
    press(1, wheelCentre + Vec2{50, -50});
    EXPECT_TRUE(uitest::near(stick->value(), {0.5f, 0.5f}));
    EXPECT_NEAR(virtualInput->axis("Horizontal"), 0.5f, 1e-5);
    EXPECT_NEAR(virtualInput->axis("Vertical"), 0.5f, 1e-5);
    EXPECT_TRUE(uitest::near(stick->knob->anchoredPosition(), {50, 50}));
    moveTo(1, wheelCentre + Vec2{300, 0});
    EXPECT_TRUE(uitest::near(stick->value(), {1, 0}));
    EXPECT_TRUE(uitest::near(stick->knob->anchoredPosition(), {100, 0})) << "held to the radius";
    moveTo(1, wheelCentre + Vec2{0, 150});
    EXPECT_NEAR(virtualInput->axis("Vertical"), -1, 1e-5);
    release(1, wheelCentre + Vec2{0, 150});
    EXPECT_TRUE(uitest::near(stick->value(), {0, 0}));
    EXPECT_TRUE(uitest::near(stick->knob->anchoredPosition(), {0, 0}));
    EXPECT_EQ(virtualInput->axis("Vertical"), 0);
}

TEST_F(DrivingTest, HidingTheControlsLetsGoOfEverything) {
    platform::HoldButton* brake = pedal("Brake", {700, -300});
    platform::SteeringWheelControl* w = wheel();
    press(1, centreOf(&brake->gameObject()));
    turn(2, wheelCentre, 90, 30);
    ASSERT_TRUE(virtualInput->buttonHeld("Brake"));
    // The wheel has turned 60 of 180 degrees, so the axis is about 0.33.
    ASSERT_GT(virtualInput->axis("Horizontal"), 0.3f);
    hud->setActive(false);
    frame();
    EXPECT_FALSE(virtualInput->buttonHeld("Brake"));
    EXPECT_EQ(virtualInput->axis("Horizontal"), 0);
    // Hiding resets the wheel at once, whereas the gradual return after a release would need
    // several frames for 60 degrees.
    EXPECT_EQ(w->angle(), 0);
    // The fingers lift while the controls are hidden. Showing them again must not bring the old
    // hold back.
    release(1, {0, 0});
    release(2, {0, 0});
    hud->setActive(true);
    frame();
    EXPECT_FALSE(virtualInput->buttonHeld("Brake"));
}

TEST_F(DrivingTest, ControlsFeedingOneAxisCombineAsTheStrongest) {
    wheel();
    auto* tilt = hud->addComponent<platform::TiltControl>();
    tilt->source = platform::TiltSource::Accelerometer;
    input->setAcceleration({-0.2f, -1, 0});
    frame();
    const float tilted = tilt->steering();
    ASSERT_LT(tilted, -0.2f);
    EXPECT_NEAR(virtualInput->axis("Horizontal"), tilted, 1e-5) << "the wheel at rest does not cancel the tilt";
    turn(1, wheelCentre, 90, -45);
    // The value furthest from zero wins and nothing is added up: 135 / 180 = 0.75 beats the tilt,
    // while a sum would be below 0.55.
    EXPECT_NEAR(virtualInput->axis("Horizontal"), 0.75f, 1e-4);
}

}  // namespace

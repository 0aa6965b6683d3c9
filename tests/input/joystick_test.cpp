// The input poll and the virtual joystick: frame edges, combined sources, keyboard and gamepad.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/packages/joystick/virtual_joystick.h"
#include "tests/support/world_fixture.h"

namespace {

using platform::JoystickSource;
using platform::Key;

// The joystick takes its keys and gamepad from input, so input is declared first and outlives it.
// Each test feeds events or sources, runs frame(), and then reads the result.
class JoystickTest : public testsupport::WorldFixture {
protected:
    platform::Input input{*world};
    platform::VirtualJoystick joystick{*world, input};
};

TEST_F(JoystickTest, KeyEdgesShowInExactlyOneFrame) {
    input.keyEvent(Key::LeftShift, true);
    EXPECT_FALSE(input.key(Key::LeftShift)) << "events wait for the next poll";
    frame();
    EXPECT_TRUE(input.key(Key::LeftShift));
    EXPECT_TRUE(input.keyDown(Key::LeftShift));
    // No new event comes before this frame, so the key stays held while its down edge is gone.
    frame();
    EXPECT_TRUE(input.key(Key::LeftShift));
    EXPECT_FALSE(input.keyDown(Key::LeftShift));
    input.keyEvent(Key::LeftShift, false);
    frame();
    EXPECT_TRUE(input.keyUp(Key::LeftShift));
    EXPECT_FALSE(input.key(Key::LeftShift));

    // Pressed and released between two frames: both edges, nothing held.
    input.keyEvent(Key::H, true);
    input.keyEvent(Key::H, false);
    frame();
    EXPECT_TRUE(input.keyDown(Key::H));
    EXPECT_TRUE(input.keyUp(Key::H));
    EXPECT_FALSE(input.key(Key::H));
}

TEST_F(JoystickTest, AxesTakeTheSourcePushingFurthest) {
    struct Case {
        float onScreen, script;
        bool rightKey;
        float expected;
    };
    // The value of largest magnitude wins with its sign kept: 0.4 and -0.7 give -0.7, not their
    // sum of -0.3. A held Right key counts as a full 1.0 and so beats 0.4.
    const Case cases[] = {
        {0, 0, false, 0},
        {0.4f, 0, false, 0.4f},
        {0.4f, -0.7f, false, -0.7f},
        {0.4f, 0, true, 1.0f},
        {-0.2f, 0.1f, false, -0.2f},
    };
    for (const Case& c : cases) {
        joystick.setAxis(JoystickSource::OnScreen, "Horizontal", c.onScreen);
        joystick.setAxis(JoystickSource::Script, "Horizontal", c.script);
        // Sent in each pass, so the row after the pressed key releases it again; still held, it
        // would turn that row's -0.2 into 1.0.
        input.keyEvent(Key::Right, c.rightKey);
        frame();
        EXPECT_FLOAT_EQ(joystick.axis("Horizontal"), c.expected);
    }
    joystick.setAxis(JoystickSource::Script, "Vertical", 5.0f);
    frame();
    EXPECT_FLOAT_EQ(joystick.axis("Vertical"), 1.0f) << "clamped to -1..1";
    EXPECT_FLOAT_EQ(joystick.axis("Unknown"), 0.0f);
}

TEST_F(JoystickTest, ButtonIsHeldWhileAnySourceHoldsIt) {
    joystick.pressButton(JoystickSource::OnScreen, "Filling");
    joystick.pressButton(JoystickSource::Script, "Filling");
    frame();
    EXPECT_TRUE(joystick.buttonDown("Filling"));
    // The button stays held while at least one source has not let go, so this first release yields
    // no up edge; the edge comes when Script lets go too.
    joystick.releaseButton(JoystickSource::OnScreen, "Filling");
    frame();
    EXPECT_TRUE(joystick.buttonHeld("Filling"));
    EXPECT_FALSE(joystick.buttonUp("Filling")) << "another source still holds it";
    joystick.releaseButton(JoystickSource::Script, "Filling");
    frame();
    EXPECT_TRUE(joystick.buttonUp("Filling"));
    EXPECT_FALSE(joystick.buttonHeld("Filling"));
}

TEST_F(JoystickTest, TapIsDownForOneFrameAndUpInTheNext) {
    // One call plays the whole press with no matching release: down and held in the first frame,
    // up in the second, nothing in the third. A key pressed and released between frames differs,
    // as it shows both edges in the same frame.
    joystick.tapButton(JoystickSource::Script, "FillingPark");
    frame();
    EXPECT_TRUE(joystick.buttonDown("FillingPark"));
    EXPECT_TRUE(joystick.buttonHeld("FillingPark"));
    frame();
    EXPECT_FALSE(joystick.buttonDown("FillingPark"));
    EXPECT_TRUE(joystick.buttonUp("FillingPark"));
    EXPECT_FALSE(joystick.buttonHeld("FillingPark"));
    frame();
    EXPECT_FALSE(joystick.buttonUp("FillingPark"));
}

TEST_F(JoystickTest, KeyboardAndGamepadFeedTheAxesAndBoundButtons) {
    joystick.bindKey(Key::Space, "Handbrake");
    input.keyEvent(Key::W, true);
    input.keyEvent(Key::Space, true);
    frame();
    EXPECT_FLOAT_EQ(joystick.axis("Vertical"), 1.0f);
    EXPECT_TRUE(joystick.buttonDown("Handbrake"));
    // W has to go before the stick is read: a key still held gives 1.0 on Vertical and would hide
    // that the stick's 0.05 is dropped.
    input.keyEvent(Key::W, false);
    input.keyEvent(Key::Space, false);
    input.setGamepadConnected(true);
    input.gamepadAxisEvent(platform::GamepadAxis::LeftX, -0.5f);
    input.gamepadAxisEvent(platform::GamepadAxis::LeftY, 0.05f);  // inside the dead zone
    frame();
    EXPECT_TRUE(joystick.buttonUp("Handbrake"));
    EXPECT_FLOAT_EQ(joystick.axis("Horizontal"), -0.5f);
    EXPECT_FLOAT_EQ(joystick.axis("Vertical"), 0.0f);
}

TEST_F(JoystickTest, ReleaseAllDropsOneSourceOnly) {
    joystick.pressButton(JoystickSource::OnScreen, "Horn");
    joystick.setAxis(JoystickSource::OnScreen, "Vertical", 0.8f);
    joystick.setAxis(JoystickSource::Script, "Horizontal", 0.3f);
    // Lets the press and both axes take effect first, so that the release has something to undo.
    frame();
    joystick.releaseAll(JoystickSource::OnScreen);
    frame();
    EXPECT_FALSE(joystick.buttonHeld("Horn"));
    EXPECT_FLOAT_EQ(joystick.axis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(joystick.axis("Horizontal"), 0.3f);
}

}  // namespace

namespace {

class InputPointerTest : public testsupport::WorldFixture {
protected:
    platform::Input input{*world};
};

TEST_F(InputPointerTest, TouchesLeaveAfterLiftingButTheMouseStays) {
    input.pointerEvent(0, {10, 20}, true);
    input.pointerEvent(7, {300, 400}, true);
    world->runFrame(1.0 / 60);
    ASSERT_EQ(input.pointers().size(), 2u);
    // Pointer 0 is the mouse and 7 a touch. Both are lifted, the mouse at a new place, which is
    // the position it must keep once the touch has left the list.
    input.pointerEvent(0, {12, 22}, false);
    input.pointerEvent(7, {300, 400}, false);
    world->runFrame(1.0 / 60);
    EXPECT_TRUE(input.pointers()[0].released);
    // The release was reported for the frame before this one; by now the touch has left the list
    // while the mouse remains, no longer held.
    world->runFrame(1.0 / 60);
    ASSERT_EQ(input.pointers().size(), 1u) << "the lifted touch is gone";
    EXPECT_EQ(input.pointers()[0].id, 0);
    EXPECT_FALSE(input.pointers()[0].held);
    EXPECT_EQ(input.pointers()[0].position, (platform::Vec2{12, 22}));
}

}  // namespace

// The input poll and the virtual axes and buttons: frame edges, combined sources, keyboard and gamepad.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "tests/support/world_fixture.h"

namespace {

using platform::InputSource;
using platform::Key;

// input comes first because virtualInput is constructed from it. Keys, pointers and gamepad go in
// through input, on-screen and scripted values through virtualInput, and both are read after a
// frame().
class VirtualInputTest : public testsupport::WorldFixture {
protected:
    platform::Input input{*world};
    platform::VirtualInput virtualInput{*world, input};
};

TEST_F(VirtualInputTest, KeyEdgesShowInExactlyOneFrame) {
    input.keyEvent(Key::LeftShift, true);
    EXPECT_FALSE(input.key(Key::LeftShift)) << "events wait for the next poll";
    frame();
    EXPECT_TRUE(input.key(Key::LeftShift));
    EXPECT_TRUE(input.keyDown(Key::LeftShift));
    // A frame without events: the held state carries on, the edge does not.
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

TEST_F(VirtualInputTest, AxesTakeTheSourcePushingFurthest) {
    struct Case {
        float onScreen, script;
        bool rightKey;
        float expected;
    };
    // Sources are compared by magnitude, not added up: -0.2 against 0.1 gives -0.2, where a sum
    // would give -0.1. The keyboard joins as one more source, with 1.0 for a held Right key.
    const Case cases[] = {
        {0, 0, false, 0},
        {0.4f, 0, false, 0.4f},
        {0.4f, -0.7f, false, -0.7f},
        {0.4f, 0, true, 1.0f},
        {-0.2f, 0.1f, false, -0.2f},
    };
    for (const Case& c : cases) {
        virtualInput.setAxis(InputSource::OnScreen, "Horizontal", c.onScreen);
        virtualInput.setAxis(InputSource::Script, "Horizontal", c.script);
        // The key state is written in each pass because the rows share one Input: the last row
        // sends the release of the key that the fourth row pressed, without which it would read
        // 1.0.
        input.keyEvent(Key::Right, c.rightKey);
        frame();
        EXPECT_FLOAT_EQ(virtualInput.axis("Horizontal"), c.expected);
    }
    // Out-of-range values are accepted and limited, so 5.0 reads back as 1.0.
    virtualInput.setAxis(InputSource::Script, "Vertical", 5.0f);
    frame();
    EXPECT_FLOAT_EQ(virtualInput.axis("Vertical"), 1.0f) << "clamped to -1..1";
    EXPECT_FLOAT_EQ(virtualInput.axis("Unknown"), 0.0f);
}

TEST_F(VirtualInputTest, ButtonIsHeldWhileAnySourceHoldsIt) {
    virtualInput.pressButton(InputSource::OnScreen, "Filling");
    virtualInput.pressButton(InputSource::Script, "Filling");
    frame();
    EXPECT_TRUE(virtualInput.buttonDown("Filling"));
    // Holds are kept per source. With OnScreen gone, Script alone keeps the button held, and the
    // up edge waits for the last source to let go.
    virtualInput.releaseButton(InputSource::OnScreen, "Filling");
    frame();
    EXPECT_TRUE(virtualInput.buttonHeld("Filling"));
    EXPECT_FALSE(virtualInput.buttonUp("Filling")) << "another source still holds it";
    virtualInput.releaseButton(InputSource::Script, "Filling");
    frame();
    EXPECT_TRUE(virtualInput.buttonUp("Filling"));
    EXPECT_FALSE(virtualInput.buttonHeld("Filling"));
}

TEST_F(VirtualInputTest, TapIsDownForOneFrameAndUpInTheNext) {
    // The tap releases itself: the three frames that follow see down with held, then up, then
    // neither. That spreads the two edges over two frames, unlike a key that goes down and up
    // between two polls.
    virtualInput.tapButton(InputSource::Script, "FillingPark");
    frame();
    EXPECT_TRUE(virtualInput.buttonDown("FillingPark"));
    EXPECT_TRUE(virtualInput.buttonHeld("FillingPark"));
    frame();
    EXPECT_FALSE(virtualInput.buttonDown("FillingPark"));
    EXPECT_TRUE(virtualInput.buttonUp("FillingPark"));
    EXPECT_FALSE(virtualInput.buttonHeld("FillingPark"));
    frame();
    EXPECT_FALSE(virtualInput.buttonUp("FillingPark"));
}

TEST_F(VirtualInputTest, KeyboardAndGamepadFeedTheAxesAndBoundButtons) {
    // The binding makes Space act as the Handbrake button, with the key's press and release
    // turning into the button's down and up edges. W needs no binding here to drive Vertical.
    virtualInput.bindKey(Key::Space, "Handbrake");
    input.keyEvent(Key::W, true);
    input.keyEvent(Key::Space, true);
    frame();
    EXPECT_FLOAT_EQ(virtualInput.axis("Vertical"), 1.0f);
    EXPECT_TRUE(virtualInput.buttonDown("Handbrake"));
    // Both keys are let go before the gamepad is checked. With W still down, Vertical would read
    // 1.0 whatever the stick says.
    input.keyEvent(Key::W, false);
    input.keyEvent(Key::Space, false);
    input.setGamepadConnected(true);
    input.gamepadAxisEvent(platform::GamepadAxis::LeftX, -0.5f);
    input.gamepadAxisEvent(platform::GamepadAxis::LeftY, 0.05f);  // inside the dead zone
    frame();
    EXPECT_TRUE(virtualInput.buttonUp("Handbrake"));
    EXPECT_FLOAT_EQ(virtualInput.axis("Horizontal"), -0.5f);
    EXPECT_FLOAT_EQ(virtualInput.axis("Vertical"), 0.0f);
}

TEST_F(VirtualInputTest, ReleaseAllDropsOneSourceOnly) {
    virtualInput.pressButton(InputSource::OnScreen, "Horn");
    virtualInput.setAxis(InputSource::OnScreen, "Vertical", 0.8f);
    virtualInput.setAxis(InputSource::Script, "Horizontal", 0.3f);
    // A frame between setting and releasing, so that the test drops values already in force and
    // not merely waiting ones.
    frame();
    virtualInput.releaseAll(InputSource::OnScreen);
    frame();
    EXPECT_FALSE(virtualInput.buttonHeld("Horn"));
    EXPECT_FLOAT_EQ(virtualInput.axis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(virtualInput.axis("Horizontal"), 0.3f);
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
    // The mouse, pointer 0, lifts at {12, 22} after going down at {10, 20}; the later check
    // expects the place of lifting. The touch, pointer 7, lifts where it was.
    input.pointerEvent(0, {12, 22}, false);
    input.pointerEvent(7, {300, 400}, false);
    world->runFrame(1.0 / 60);
    EXPECT_TRUE(input.pointers()[0].released);
    // One more frame separates seeing the release from losing the touch, which gives readers a
    // frame in which to notice it.
    world->runFrame(1.0 / 60);
    ASSERT_EQ(input.pointers().size(), 1u) << "the lifted touch is gone";
    EXPECT_EQ(input.pointers()[0].id, 0);
    EXPECT_FALSE(input.pointers()[0].held);
    EXPECT_EQ(input.pointers()[0].position, (platform::Vec2{12, 22}));
}

}  // namespace

// The window loop's part of the system events: halts of the frame loop and the window's
// actions.

#include <gtest/gtest.h>

#include "app/window/event_router.h"
#include "app/window/frame_loop.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/world.h"
#include "tests/support/world_fixture.h"
#include "platform/input/input.h"

namespace {

using platform::Key;
using platform::SystemEvent;
using platform::SystemEventKind;

// Sends system events one by one to an EventRouter and checks both of its outcomes: the
// WindowAction it returns and the halt reasons it sets or clears on the FrameLoop. The fixture
// joins the router to a real loop, world and input, so the effect on the sound can be checked too.
// AudioListener::pause is static and would carry over from one test to the next, so it is cleared
// before the loop starts and again after the world's teardown.
class EventRouterTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        platform::AudioListener::pause = false;
        frames.start(0);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        platform::AudioListener::pause = false;
    }

    // The clock moves on before the event is handled, so the first event comes at 0.01, the second
    // at 0.02, all after the loop's start at 0.
    WindowAction send(SystemEventKind kind, Key key = Key::Unknown) { return router.handle({kind, key}, clock += 0.01); }

    platform::Input input{*world};
    FrameLoop frames{*world, input};
    EventRouter router{frames};
    double clock = 0;
};

TEST_F(EventRouterTest, QuitQuitsAndEscapeNever) {
    EXPECT_EQ(send(SystemEventKind::Quit), WindowAction::Quit);
    EXPECT_EQ(send(SystemEventKind::KeyPressed, Key::Escape), WindowAction::None);
}

TEST_F(EventRouterTest, F11TogglesFullscreenAndF12TakesAScreenshot) {
    EXPECT_EQ(send(SystemEventKind::KeyPressed, Key::F11), WindowAction::ToggleFullscreen);
    EXPECT_EQ(send(SystemEventKind::KeyPressed, Key::F12), WindowAction::Screenshot);
    EXPECT_EQ(send(SystemEventKind::KeyPressed, Key::F1), WindowAction::None);
}

TEST_F(EventRouterTest, MinimisingHidingAndTheBackgroundHaltTheLoop) {
    send(SystemEventKind::Minimized);
    EXPECT_TRUE(frames.halted(HaltReason::Minimized));
    EXPECT_TRUE(platform::AudioListener::pause);
    send(SystemEventKind::Restored);
    EXPECT_FALSE(frames.halted());
    EXPECT_FALSE(platform::AudioListener::pause);

    send(SystemEventKind::Hidden);
    EXPECT_TRUE(frames.halted(HaltReason::Hidden));
    send(SystemEventKind::Shown);
    EXPECT_FALSE(frames.halted());

    send(SystemEventKind::Background);
    // A repeated event must not count twice: the single Foreground below has to undo both.
    send(SystemEventKind::Background);
    EXPECT_TRUE(frames.halted(HaltReason::Background));
    send(SystemEventKind::Minimized);
    send(SystemEventKind::Foreground);
    EXPECT_TRUE(frames.halted()) << "still minimised";
    send(SystemEventKind::Restored);
    EXPECT_FALSE(frames.halted());
    // Minimising is the first halt and hiding the second; the background and the minimising that
    // overlapped it make up the third.
    EXPECT_EQ(frames.haltsBegun(), 3);
}

}  // namespace

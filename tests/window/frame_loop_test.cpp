// The window loop's frame timing and the background halt, on fake clock readings.

#include <gtest/gtest.h>

#include "app/window/frame_loop.h"
#include "app/window/frame_pacer.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "tests/support/world_fixture.h"
#include "platform/input/input.h"

namespace {

using platform::Key;

// Gives a FrameLoop made-up clock readings and checks how long each frame comes out, what a halt
// holds back and what it gives back afterwards; the last tests check how long a FramePacer asks to
// wait. The fixture starts the loop at 100, and a frame's time runs from the previous reading,
// less any time halted. Ticker is the probe in the world: update counts the frames the game gets
// and keeps their unscaled length, and fixedUpdate counts physics steps.
class Ticker : public platform::Component {
public:
    int updates = 0;
    int steps = 0;
    float lastDelta = 0;
    void update() override {
        ++updates;
        lastDelta = platform::Time::unscaledDeltaTime();
    }
    void fixedUpdate() override { ++steps; }
};

class FrameLoopTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        platform::AudioListener::pause = false;
        ticker = world->createObject("T")->addComponent<Ticker>();
        frames.start(100.0);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        platform::AudioListener::pause = false;
    }

    platform::Input input{*world};
    FrameLoop frames{*world, input};
    Ticker* ticker = nullptr;
};

TEST_F(FrameLoopTest, EachFrameGetsTheTimeSinceThePreviousOne) {
    ASSERT_TRUE(frames.runFrame(100.016));
    EXPECT_NEAR(frames.lastFrameTime(), 0.016, 1e-9);
    ASSERT_TRUE(frames.runFrame(100.050));
    EXPECT_NEAR(frames.lastFrameTime(), 0.034, 1e-9);
    // The sum of both frames: 0.016 + 0.034.
    EXPECT_NEAR(world->clock().realtime, 0.050, 1e-9);
    EXPECT_EQ(ticker->updates, 2);
    EXPECT_NEAR(ticker->lastDelta, 0.034, 1e-6);
}

TEST_F(FrameLoopTest, NothingRunsWhileHaltedAndTheHaltedTimeNeverReachesTheGame) {
    world->setTimeScale(0.5f);
    frames.runFrame(100.020);
    const double timeBefore = world->clock().time;
    const int stepsBefore = ticker->steps;

    frames.setHalted(HaltReason::Minimized, true, 100.030);
    EXPECT_TRUE(frames.halted());
    // Ten minutes in the background.
    for (double t = 101; t < 700; t += 50) EXPECT_FALSE(frames.runFrame(t));
    // The loop above tried 12 frames, at 101, 151 and so on up to 651. The one update is from the
    // frame at 100.020, before the halt.
    EXPECT_EQ(ticker->updates, 1);
    EXPECT_EQ(ticker->steps, stepsBefore);
    EXPECT_EQ(world->clock().time, timeBefore);
    EXPECT_EQ(world->clock().frameCount, 1);

    frames.setHalted(HaltReason::Minimized, false, 700.0);
    ASSERT_TRUE(frames.runFrame(700.006));
    // 10 ms ran before the halt began and 6 ms since it ended.
    EXPECT_NEAR(frames.lastFrameTime(), 0.016, 1e-9);
    // The first frame's 0.020 s plus this one's 0.016 s. The real clock ignores the time scale of
    // 0.5.
    EXPECT_NEAR(world->clock().realtime, 0.036, 1e-9);
    EXPECT_FLOAT_EQ(world->clock().timeScale, 0.5f) << "the halt leaves the time scale alone";
    // From the halt at 100.030 to its end at 700.0.
    EXPECT_NEAR(frames.haltedSeconds(), 599.97, 1e-6);
    EXPECT_EQ(frames.haltsBegun(), 1);
}

TEST_F(FrameLoopTest, UnderTheApplicationPauseFramesRunButTheGameGetsNone) {
    frames.runFrame(100.020);
    world->setApplicationPaused(true);  // a full-screen ad opened
    double t = 100.020;
    for (int k = 0; k < 500; ++k) EXPECT_TRUE(frames.runFrame(t += 0.020)) << "not a halt: the ad goes on";
    EXPECT_EQ(ticker->updates, 1);
    EXPECT_EQ(ticker->steps, 1);
    // 0.020 s from the first frame and 500 held frames of 0.020 s each.
    EXPECT_NEAR(world->clock().realtime, 10.02, 1e-6) << "the real clock runs for the ad";
    EXPECT_EQ(frames.framesHeld(), 500);

    world->setApplicationPaused(false);
    ASSERT_TRUE(frames.runFrame(t + 0.016));
    EXPECT_EQ(ticker->updates, 2);
    EXPECT_NEAR(ticker->lastDelta, 0.016, 1e-6) << "the game's next frame gets its own time only";
    // The game's own time is the first frame's 0.020 s plus 0.016 s now. The 10 s held in between
    // must not be made up in physics steps.
    EXPECT_EQ(ticker->steps, 1) << "0.036 s of game time owe one physics step";
    // Held frames count as run as well: 1 before the pause, 500 during it and 1 after.
    EXPECT_EQ(frames.framesRun(), 502);
    EXPECT_EQ(frames.framesHeld(), 500);
}

TEST_F(FrameLoopTest, TheHaltLastsUntilEveryReasonHasGone) {
    frames.setHalted(HaltReason::Minimized, true, 100.1);
    frames.setHalted(HaltReason::Background, true, 100.2);
    frames.setHalted(HaltReason::Minimized, false, 100.3);
    EXPECT_TRUE(frames.halted());
    EXPECT_TRUE(frames.halted(HaltReason::Background));
    EXPECT_FALSE(frames.runFrame(100.4));
    frames.setHalted(HaltReason::Background, false, 100.5);
    EXPECT_TRUE(frames.runFrame(100.5));
    // 0.1 s ran from the start at 100.0 to the first reason at 100.1. The frame comes at the very
    // moment the last reason goes, so nothing is added after the halt.
    EXPECT_NEAR(frames.lastFrameTime(), 0.1, 1e-9);
    EXPECT_EQ(frames.haltsBegun(), 1);
}

TEST_F(FrameLoopTest, HaltingReleasesWhatIsHeldAndPausesTheSound) {
    input.keyEvent(Key::W, true);
    input.pointerEvent(1, {10, 10}, true);
    input.gamepadAxisEvent(platform::GamepadAxis::TriggerRight, 1);
    // A frame has to run before the key and the pointer are checked as held, so that the halt has
    // something to release.
    frames.runFrame(100.016);
    ASSERT_TRUE(input.key(Key::W));
    ASSERT_EQ(input.pointers().size(), 1u);
    ASSERT_TRUE(input.pointers()[0].held);

    frames.setHalted(HaltReason::Background, true, 100.02);
    EXPECT_TRUE(platform::AudioListener::pause);
    frames.setHalted(HaltReason::Background, false, 130.0);
    EXPECT_FALSE(platform::AudioListener::pause);
    frames.runFrame(130.016);
    EXPECT_FALSE(input.key(Key::W)) << "a key let go while away must not stay held";
    // The release shows up as an ordinary key-up in the first frame after the halt, so game code
    // waiting for one still gets it.
    EXPECT_TRUE(input.keyUp(Key::W));
    EXPECT_EQ(input.gamepadAxis(platform::GamepadAxis::TriggerRight), 0);
    // A released pointer may still be listed or already be gone; what matters is that none is
    // held.
    for (const platform::Pointer& p : input.pointers()) EXPECT_FALSE(p.held) << p.id;
}

TEST_F(FrameLoopTest, APauseTheGameSetItselfOutlivesTheHalt) {
    platform::AudioListener::pause = true;  // a pause menu
    // The flag is already true when the halt begins, so ending the halt must put back true and not
    // false.
    frames.setHalted(HaltReason::Hidden, true, 100.1);
    frames.setHalted(HaltReason::Hidden, false, 101.0);
    EXPECT_TRUE(platform::AudioListener::pause);
}

TEST_F(FrameLoopTest, EndingTheLoopWhileHaltedGivesTheSoundBack) {
    {
        // The inner block destroys this loop while it is still halted, with no call that clears
        // the reason. Its destructor has to restore the sound, or the static flag would stay set
        // with nobody left to clear it.
        FrameLoop other(*world, input);
        other.start(0);
        other.setHalted(HaltReason::Minimized, true, 1);
        EXPECT_TRUE(platform::AudioListener::pause);
    }
    EXPECT_FALSE(platform::AudioListener::pause);
}

}  // namespace

namespace {

TEST(FramePacerTest, AFrameDoesNotStartBeforeTheDisplayCouldShowIt) {
    FramePacer pacer(1.0 / 60);
    EXPECT_EQ(pacer.waitBefore(5.0), 0) << "the first frame starts at once";
    // No other frame is started in this test, so the four waits below are all measured from 5.0.
    // At 5.004 that gives 16.667 - 4 - 1 = 11.667 ms.
    pacer.frameStarted(5.0);
    // 4 ms later (a swap that did not wait): wait for the rest of the interval, less a little.
    EXPECT_NEAR(pacer.waitBefore(5.004), 1.0 / 60 - 0.004 - 0.001, 1e-9);
    // A swap that waited for the refresh: no waiting on top of it.
    EXPECT_EQ(pacer.waitBefore(5.0 + 1.0 / 60), 0);
    // A slow frame: start the next at once.
    EXPECT_EQ(pacer.waitBefore(5.1), 0);
    // Plain subtraction would see -1 s elapsed and ask for a wait of more than a second.
    EXPECT_EQ(pacer.waitBefore(4.0), 0) << "a clock that went back";
}

TEST(FramePacerTest, WithoutAnIntervalNothingWaits) {
    FramePacer pacer;
    // The next reading is only 0.1 ms later, which would mean a wait if there were an interval.
    pacer.frameStarted(1.0);
    EXPECT_EQ(pacer.waitBefore(1.0001), 0);
}

}  // namespace

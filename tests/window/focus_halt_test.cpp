// A desktop player clicking into another window: SDL's focus events, through the translator and
// the router, halt the frame loop, and the game goes on exactly where it was when they return.

#include <gtest/gtest.h>

#include <SDL.h>

#include "app/window/event_router.h"
#include "app/window/frame_loop.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/system/sdl_event_translator.h"
#include "tests/support/world_fixture.h"

namespace {

// Passes hand-made SDL window events through the translator and the router to a FrameLoop, and
// checks that losing the focus stops the world's frames and that regaining it resumes them with
// the game's state unchanged. The time is the fixture's `now`, which frameAfter moves on and send
// only reads, so an event happens at the moment of the last frame attempt. Counter is the probe:
// its count rises when the world updates its components.
class Counter : public platform::Component {
public:
    int updates = 0;
    void update() override { ++updates; }
};

// Built directly instead of being taken from SDL's queue, so the tests need no window.
SDL_Event windowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class FocusHaltTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        platform::AudioListener::pause = false;
        counter = world->createObject("Counter")->addComponent<Counter>();
        frames.start(now);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        platform::AudioListener::pause = false;
    }

    void send(SDL_WindowEventID what) {
        // The translator may give no event for an SDL event; the router is then not called.
        if (auto e = translator.translate(windowEvent(what))) router.handle(*e, now);
    }
    bool frameAfter(double seconds) {
        // The time passes even if the loop refuses the frame, so time spent halted adds up in
        // `now` just as on a real clock.
        now += seconds;
        return frames.runFrame(now);
    }

    platform::Input input{*world};
    platform::SdlEventTranslator translator{input};
    FrameLoop frames{*world, input};
    EventRouter router{frames};
    Counter* counter = nullptr;
    double now = 50;
};

TEST_F(FocusHaltTest, AnOpenPausePanelWaitsFrozenAndSilentAndComesBackAsItWas) {
    // The pause panel is up: the game frozen by its time scale.
    platform::GameObject* pauseMenu = world->createObject("PauseMenu");
    // A time scale of 0 does not stop the loop: the next frame still runs. Only the halt makes
    // runFrame return false.
    world->setTimeScale(0);
    ASSERT_TRUE(frameAfter(0.02));
    const double realBefore = world->clock().realtime;
    const int updatesBefore = counter->updates;

    // The focus goes at 50.02, and the two refused frames below move the clock on to 110.02.
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(frames.halted(HaltReason::Unfocused));
    EXPECT_TRUE(platform::AudioListener::pause);
    EXPECT_FALSE(frameAfter(30));
    EXPECT_FALSE(frameAfter(30));
    EXPECT_EQ(counter->updates, updatesBefore);
    EXPECT_DOUBLE_EQ(world->clock().realtime, realBefore) << "no real-time wait may run out meanwhile";

    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(frames.halted());
    EXPECT_FALSE(platform::AudioListener::pause);
    // This frame comes at 110.04. Nothing had passed between the last frame and the halt, and 0.02
    // s have passed since it ended, so the frame is 0.02 s long and not 60.02.
    ASSERT_TRUE(frameAfter(0.02));
    EXPECT_FLOAT_EQ(world->clock().timeScale, 0.0f);
    EXPECT_TRUE(pauseMenu->activeSelf());
    EXPECT_NEAR(frames.lastFrameTime(), 0.02, 1e-9) << "the minute away is no frame time";
}

TEST_F(FocusHaltTest, DrivingResumesAtItsOwnTimeScaleAndAMutedGameStaysMuted) {
    world->setTimeScale(0.15f);  // a slow-motion moment
    // Set before the halt, so the loop has to remember the earlier value; simply clearing the flag
    // at the end would unmute the game.
    platform::AudioListener::pause = true;
    ASSERT_TRUE(frameAfter(0.02));
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    // An unfocused window is still on screen, unlike a minimised one, so it can still need
    // redrawing.
    EXPECT_TRUE(frames.haltedButVisible());
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(platform::AudioListener::pause) << "the pause before the halt is kept";
    ASSERT_TRUE(frameAfter(0.02));
    EXPECT_FLOAT_EQ(world->clock().timeScale, 0.15f);
}

TEST_F(FocusHaltTest, MinimisingWhileUnfocusedNeedsBothToEnd) {
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    send(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(frames.haltedButVisible()) << "nothing on screen to redraw";
    // Restoring clears only the minimised reason. The loop stays halted for the missing focus, but
    // the window can be seen again.
    send(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(frames.halted()) << "still without the focus";
    EXPECT_TRUE(frames.haltedButVisible());
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(frames.halted());
    // The second reason joined a halt already under way, so it does not count as a new one.
    EXPECT_EQ(frames.haltsBegun(), 1);
}

}  // namespace

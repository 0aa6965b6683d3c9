// SDL events into Input, the halt and the window's actions, from hand-made events (no display
// needed).

#include <gtest/gtest.h>

#include <SDL.h>

#include "app/window/event_router.h"
#include "app/window/frame_loop.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/world.h"
#include "tests/support/world_fixture.h"
#include "platform/input/input.h"

namespace {

using platform::Key;
using platform::Vec2;

SDL_Event key(SDL_Keycode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event window(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event mouseButton(int x, int y, bool down, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = button;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class EventRouterTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        platform::AudioListener::pause = false;
        frames.start(0);
        // A high-DPI window: 640 x 360 units, 1280 x 720 pixels.
        router.setScreen(640, 360, 1280, 720);
    }
    void TearDown() override {
        WorldFixture::TearDown();
        platform::AudioListener::pause = false;
    }

    WindowAction send(const SDL_Event& e) { return router.handle(e, clock += 0.01); }
    void poll() { world->runFrame(1.0 / 60); }
    const platform::Pointer* pointer(int id) const {
        for (const platform::Pointer& p : input.pointers())
            if (p.id == id) return &p;
        return nullptr;
    }

    platform::Input input{*world};
    FrameLoop frames{*world, input};
    EventRouter router{input, frames};
    double clock = 0;
};

TEST_F(EventRouterTest, KeysReachInputOncePerPress) {
    EXPECT_EQ(send(key(SDLK_w, true)), WindowAction::None);
    send(key(SDLK_w, true, true));  // auto-repeat
    poll();
    EXPECT_TRUE(input.key(Key::W));
    EXPECT_TRUE(input.keyDown(Key::W));
    send(key(SDLK_w, false));
    poll();
    EXPECT_FALSE(input.key(Key::W));
    EXPECT_TRUE(input.keyUp(Key::W));
}

TEST_F(EventRouterTest, EscapeIsTheGamesAndNeverQuits) {
    EXPECT_EQ(send(key(SDLK_ESCAPE, true)), WindowAction::None);
    poll();
    EXPECT_TRUE(input.key(Key::Escape));
    EXPECT_EQ(send(key(SDLK_AC_BACK, true)), WindowAction::None);
}

TEST_F(EventRouterTest, ClosingTheWindowQuits) {
    EXPECT_EQ(send(plain(SDL_QUIT)), WindowAction::Quit);
    EXPECT_EQ(send(window(SDL_WINDOWEVENT_CLOSE)), WindowAction::Quit);
    EXPECT_EQ(send(plain(SDL_APP_TERMINATING)), WindowAction::Quit);
}

TEST_F(EventRouterTest, F11TogglesFullscreenAndF12TakesAScreenshot) {
    EXPECT_EQ(send(key(SDLK_F11, true)), WindowAction::ToggleFullscreen);
    EXPECT_EQ(send(key(SDLK_F11, true, true)), WindowAction::None) << "holding F11 toggles once";
    EXPECT_EQ(send(key(SDLK_F11, false)), WindowAction::None);
    EXPECT_EQ(send(key(SDLK_F12, true)), WindowAction::Screenshot);
}

TEST_F(EventRouterTest, TheMouseIsPointerZeroInDrawablePixels) {
    send(mouseButton(100, 50, true));
    poll();
    const platform::Pointer* p = pointer(0);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->pressed);
    EXPECT_FLOAT_EQ(p->position.x, 200);
    EXPECT_FLOAT_EQ(p->position.y, 100);

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 320;
    move.motion.y = 180;
    send(move);
    send(mouseButton(320, 180, false));
    poll();
    ASSERT_TRUE(pointer(0));
    EXPECT_TRUE(pointer(0)->released);
    EXPECT_FLOAT_EQ(input.pointerPosition().x, 640);
    EXPECT_FLOAT_EQ(input.pointerPosition().y, 360);
}

TEST_F(EventRouterTest, TheRightButtonAndMouseEventsMadeFromTouchesAreLeftOut) {
    send(mouseButton(10, 10, true, 0, SDL_BUTTON_RIGHT));
    send(mouseButton(10, 10, true, SDL_TOUCH_MOUSEID));
    poll();
    EXPECT_EQ(pointer(0), nullptr);
}

TEST_F(EventRouterTest, TouchesGetTheLowestFreePointerIdAndDrawablePixels) {
    send(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    send(finger(SDL_FINGERDOWN, 9002, 0.1f, 0.9f));
    poll();
    ASSERT_TRUE(pointer(1));
    ASSERT_TRUE(pointer(2));
    EXPECT_FLOAT_EQ(pointer(1)->position.x, 640);
    EXPECT_FLOAT_EQ(pointer(1)->position.y, 180);
    EXPECT_FLOAT_EQ(pointer(2)->position.x, 128);
    EXPECT_FLOAT_EQ(pointer(2)->position.y, 648);

    send(finger(SDL_FINGERMOTION, 9002, 0.2f, 0.9f));
    send(finger(SDL_FINGERUP, 9001, 0.5f, 0.25f));
    poll();
    EXPECT_TRUE(pointer(1)->released);
    EXPECT_FLOAT_EQ(pointer(2)->position.x, 256);
    EXPECT_TRUE(pointer(2)->held);
    EXPECT_EQ(router.touchesDown(), 1u);

    // The first finger's id is free again.
    send(finger(SDL_FINGERDOWN, 9003, 0.9f, 0.5f));
    poll();
    ASSERT_TRUE(pointer(1));
    EXPECT_TRUE(pointer(1)->pressed);
    EXPECT_FLOAT_EQ(pointer(1)->position.x, 1152);
}

TEST_F(EventRouterTest, MinimisingAndTheBackgroundHaltTheLoop) {
    send(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(frames.halted(HaltReason::Minimized));
    EXPECT_TRUE(platform::AudioListener::pause);
    send(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(frames.halted());
    EXPECT_FALSE(platform::AudioListener::pause);

    send(window(SDL_WINDOWEVENT_HIDDEN));
    EXPECT_TRUE(frames.halted(HaltReason::Hidden));
    send(window(SDL_WINDOWEVENT_SHOWN));
    EXPECT_FALSE(frames.halted());

    send(plain(SDL_APP_WILLENTERBACKGROUND));
    send(plain(SDL_APP_DIDENTERBACKGROUND));
    EXPECT_TRUE(frames.halted(HaltReason::Background));
    send(plain(SDL_APP_WILLENTERFOREGROUND));
    EXPECT_TRUE(frames.halted()) << "not back until it is in the foreground";
    send(plain(SDL_APP_DIDENTERFOREGROUND));
    EXPECT_FALSE(frames.halted());
    EXPECT_EQ(frames.haltsBegun(), 3);
}

TEST_F(EventRouterTest, LosingTheFocusReleasesEverythingWithoutHalting) {
    send(key(SDLK_LEFT, true));
    send(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    poll();
    ASSERT_TRUE(input.key(Key::Left));
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(frames.halted());
    poll();
    EXPECT_FALSE(input.key(Key::Left));
    ASSERT_TRUE(pointer(1));
    EXPECT_FALSE(pointer(1)->held);
    EXPECT_EQ(router.touchesDown(), 0u);
}

TEST_F(EventRouterTest, ControllerAxesAndButtonsReachInput) {
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = -32768;
    send(axis);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    axis.caxis.value = 16384;
    send(axis);
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    send(button);
    poll();
    EXPECT_FLOAT_EQ(input.gamepadAxis(platform::GamepadAxis::LeftY), -1.0f);
    EXPECT_NEAR(input.gamepadAxis(platform::GamepadAxis::TriggerRight), 0.5f, 1e-3);
    EXPECT_TRUE(input.gamepadButton(platform::GamepadButton::Start));
}

}  // namespace

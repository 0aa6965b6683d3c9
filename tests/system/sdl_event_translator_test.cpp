// SDL events into Input and into the app's system events, from hand-made events (no display
// needed); the event pump over SDL's own queue.

#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/system/event_pump.h"
#include "platform/system/sdl_event_translator.h"

namespace {

using platform::Key;
using platform::SystemEvent;
using platform::SystemEventKind;

// Hand-made SDL events are sent to the translator directly, or through SDL's queue to the pump.
// Each event can have two effects: it may change Input, which shows the change after a world frame
// has run, and it may come back as a system event for the app to act on. Some do both, such as a
// press of Escape. The tests therefore send events, run a frame and then look at Input, while the
// returned system events are checked at once.
SDL_Event key(SDL_Keycode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL gives window changes one common event type and puts what happened in a field of its own.
SDL_Event window(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// For events whose type alone says everything.
SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The position is in window units, not pixels. The device id tells a real mouse, 0 here, from
// SDL_TOUCH_MOUSEID, which SDL puts on mouse events it makes from touches.
SDL_Event mouseButton(int x, int y, bool down, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = button;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, unlike the mouse's window units, so
// the translator scales the two differently.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlEventTranslatorTest : public testing::Test {
protected:
    // A high-DPI window: 640 x 360 units, 1280 x 720 pixels.
    void SetUp() override { translator.setScreen(640, 360, 1280, 720); }

    std::optional<SystemEvent> send(const SDL_Event& e) { return translator.translate(e); }
    // Input takes in what was sent when the world runs a frame, so a check made before this would
    // see the old state.
    void poll() { world.runFrame(1.0 / 60); }
    // Null when no pointer has the id. The address points into Input's list, so look the pointer
    // up again after each poll.
    const platform::Pointer* pointer(int id) const {
        for (const platform::Pointer& p : input.pointers())
            if (p.id == id) return &p;
        return nullptr;
    }

    // Each of these is built from the one before it, so the order of declaration matters.
    platform::World world;
    platform::Input input{world};
    platform::SdlEventTranslator translator{input};
};

// An empty expected value means that the app is told nothing; Input may still have taken the
// event.
struct SystemCase {
    const char* name;
    SDL_Event event;
    std::optional<SystemEvent> expected;
};

// Without this, a failing case would be printed as the raw bytes of the struct.
void PrintTo(const SystemCase& c, std::ostream* os) { *os << c.name; }

class SystemEventTest : public SdlEventTranslatorTest, public testing::WithParamInterface<SystemCase> {};

TEST_P(SystemEventTest, WhatTheAppMustActOnComesBack) {
    const std::optional<SystemEvent> got = send(GetParam().event);
    // Stops here on a mismatch, since the lines below read the expected value whenever one was
    // returned.
    ASSERT_EQ(got.has_value(), GetParam().expected.has_value());
    if (got) {
        EXPECT_EQ(static_cast<int>(got->kind), static_cast<int>(GetParam().expected->kind));
        EXPECT_EQ(got->key, GetParam().expected->key);
    }
}

// The key stays Unknown for kinds other than KeyPressed, and the test compares it for those as
// well.
constexpr SystemEvent of(SystemEventKind kind, Key key = Key::Unknown) { return {kind, key}; }

// Several SDL events fold into one kind: terminating and closing the window are both Quit, and
// maximized counts as Restored. A key is reported on its first press only, not on repeat or
// release, and the back button arrives as Escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemEventTest,
    testing::Values(SystemCase{"Quit", plain(SDL_QUIT), of(SystemEventKind::Quit)},
                    SystemCase{"Terminating", plain(SDL_APP_TERMINATING), of(SystemEventKind::Quit)},
                    SystemCase{"WindowClosed", window(SDL_WINDOWEVENT_CLOSE), of(SystemEventKind::Quit)},
                    SystemCase{"Minimized", window(SDL_WINDOWEVENT_MINIMIZED), of(SystemEventKind::Minimized)},
                    SystemCase{"Restored", window(SDL_WINDOWEVENT_RESTORED), of(SystemEventKind::Restored)},
                    SystemCase{"Maximized", window(SDL_WINDOWEVENT_MAXIMIZED), of(SystemEventKind::Restored)},
                    SystemCase{"Hidden", window(SDL_WINDOWEVENT_HIDDEN), of(SystemEventKind::Hidden)},
                    SystemCase{"Shown", window(SDL_WINDOWEVENT_SHOWN), of(SystemEventKind::Shown)},
                    SystemCase{"WillEnterBackground", plain(SDL_APP_WILLENTERBACKGROUND),
                               of(SystemEventKind::Background)},
                    SystemCase{"DidEnterBackground", plain(SDL_APP_DIDENTERBACKGROUND),
                               of(SystemEventKind::Background)},
                    // not back until it is in the foreground
                    SystemCase{"WillEnterForeground", plain(SDL_APP_WILLENTERFOREGROUND), std::nullopt},
                    SystemCase{"DidEnterForeground", plain(SDL_APP_DIDENTERFOREGROUND),
                               of(SystemEventKind::Foreground)},
                    SystemCase{"FocusLost", window(SDL_WINDOWEVENT_FOCUS_LOST), of(SystemEventKind::FocusLost)},
                    SystemCase{"FocusGained", window(SDL_WINDOWEVENT_FOCUS_GAINED), of(SystemEventKind::FocusGained)},
                    SystemCase{"LowMemory", plain(SDL_APP_LOWMEMORY), std::nullopt},
                    SystemCase{"F11", key(SDLK_F11, true), of(SystemEventKind::KeyPressed, Key::F11)},
                    SystemCase{"F11Repeat", key(SDLK_F11, true, true), std::nullopt},
                    SystemCase{"F11Up", key(SDLK_F11, false), std::nullopt},
                    SystemCase{"Escape", key(SDLK_ESCAPE, true), of(SystemEventKind::KeyPressed, Key::Escape)},
                    SystemCase{"BackButton", key(SDLK_AC_BACK, true), of(SystemEventKind::KeyPressed, Key::Escape)},
                    SystemCase{"KeyTheGameDoesNotRead", key(SDLK_CAPSLOCK, true), std::nullopt},
                    SystemCase{"Mouse", mouseButton(10, 10, true), std::nullopt}),
    [](const testing::TestParamInfo<SystemCase>& info) { return std::string(info.param.name); });

TEST_F(SdlEventTranslatorTest, KeysReachInputOncePerPress) {
    send(key(SDLK_w, true));
    send(key(SDLK_w, true, true));  // auto-repeat
    poll();
    EXPECT_TRUE(input.key(Key::W));
    // The repeat before the frame must not undo or double the press: the key is held and its down
    // edge is seen once.
    EXPECT_TRUE(input.keyDown(Key::W));
    send(key(SDLK_w, false));
    poll();
    EXPECT_FALSE(input.key(Key::W));
    EXPECT_TRUE(input.keyUp(Key::W));
}

// Escape also comes back as a system event; that must not keep it from the game.
TEST_F(SdlEventTranslatorTest, EscapeIsAKeyOfTheGame) {
    send(key(SDLK_ESCAPE, true));
    poll();
    EXPECT_TRUE(input.key(Key::Escape));
}

TEST_F(SdlEventTranslatorTest, TheMouseIsPointerZeroInDrawablePixels) {
    send(mouseButton(100, 50, true));
    poll();
    const platform::Pointer* p = pointer(0);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->pressed);
    // The drawable is twice the window in each direction, so unit (100, 50) is pixel (200, 100).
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
    // A released pointer is still listed in the frame of its release, so the game can see the
    // release and where it happened.
    EXPECT_TRUE(pointer(0)->released);
    EXPECT_FLOAT_EQ(input.pointerPosition().x, 640);
    EXPECT_FLOAT_EQ(input.pointerPosition().y, 360);
}

// If the mouse events SDL makes from touches were let in, one finger would show up twice, as
// pointer 0 and as a touch.
TEST_F(SdlEventTranslatorTest, TheRightButtonAndMouseEventsMadeFromTouchesAreLeftOut) {
    send(mouseButton(10, 10, true, 0, SDL_BUTTON_RIGHT));
    send(mouseButton(10, 10, true, SDL_TOUCH_MOUSEID));
    poll();
    EXPECT_EQ(pointer(0), nullptr);
}

TEST_F(SdlEventTranslatorTest, TouchesGetTheLowestFreePointerIdAndDrawablePixels) {
    // Pointer 0 belongs to the mouse, so fingers count from 1 whatever ids SDL gives them.
    // Fractions scale by the drawable: 0.5 x 1280 = 640 and 0.25 x 720 = 180.
    send(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    send(finger(SDL_FINGERDOWN, 9002, 0.1f, 0.9f));
    poll();
    ASSERT_TRUE(pointer(1));
    ASSERT_TRUE(pointer(2));
    EXPECT_FLOAT_EQ(pointer(1)->position.x, 640);
    EXPECT_FLOAT_EQ(pointer(1)->position.y, 180);
    EXPECT_FLOAT_EQ(pointer(2)->position.x, 128);
    EXPECT_FLOAT_EQ(pointer(2)->position.y, 648);

    // The second finger keeps id 2 after the first one lifts. Were the ids closed up, a drag would
    // jump from one pointer to another.
    send(finger(SDL_FINGERMOTION, 9002, 0.2f, 0.9f));
    send(finger(SDL_FINGERUP, 9001, 0.5f, 0.25f));
    poll();
    EXPECT_TRUE(pointer(1)->released);
    EXPECT_FLOAT_EQ(pointer(2)->position.x, 256);
    EXPECT_TRUE(pointer(2)->held);
    EXPECT_EQ(translator.touchesDown(), 1u);

    // The first finger's id is free again.
    send(finger(SDL_FINGERDOWN, 9003, 0.9f, 0.5f));
    poll();
    ASSERT_TRUE(pointer(1));
    EXPECT_TRUE(pointer(1)->pressed);
    // 0.9 x 1280 = 1152: the new finger's own position, with nothing left over from the finger
    // that had the id before.
    EXPECT_FLOAT_EQ(pointer(1)->position.x, 1152);
}

// The releases of keys and fingers may go to another window once the focus is lost, so they are
// made up here; otherwise Left would stay held. The touch count has to drop too, or the finger's
// id would stay taken.
TEST_F(SdlEventTranslatorTest, LosingTheFocusReleasesEverything) {
    send(key(SDLK_LEFT, true));
    send(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    poll();
    ASSERT_TRUE(input.key(Key::Left));
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    poll();
    EXPECT_FALSE(input.key(Key::Left));
    ASSERT_TRUE(pointer(1));
    EXPECT_FALSE(pointer(1)->held);
    EXPECT_EQ(translator.touchesDown(), 0u);
}

TEST_F(SdlEventTranslatorTest, ControllerAxesAndButtonsReachInput) {
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // The lowest 16-bit value must give exactly -1, not a little beyond it, and the sign is passed
    // on unchanged.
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
    // 16384 is half of the range to within one step, so a divisor of 32767 or 32768 passes.
    EXPECT_NEAR(input.gamepadAxis(platform::GamepadAxis::TriggerRight), 0.5f, 1e-3);
    EXPECT_TRUE(input.gamepadButton(platform::GamepadButton::Start));
}

// SDL's queue needs only its events part, no display.
class EventPumpTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override {
        // The queue is SDL's own and not the fixture's, so anything a test left in it is thrown
        // away before the next one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // Takes a copy because SDL_PushEvent wants a pointer it may write through. It returns 1 when
    // the event was queued, 0 when a filter dropped it and a negative number on an error.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    platform::World world;
    platform::Input input{world};
    platform::EventPump pump{input};
};

TEST_F(EventPumpTest, HandsTheAppItsEventsInOrderAndStopsWhenTold) {
    push(key(SDLK_F11, true));
    push(plain(SDL_QUIT));
    push(key(SDLK_a, true));
    std::vector<SystemEvent> seen;
    // Returning false ends the drain, so the quit is the last event handed over.
    auto untilQuit = [&](const SystemEvent& e) {
        seen.push_back(e);
        return e.kind != SystemEventKind::Quit;
    };
    EXPECT_FALSE(pump.drain(untilQuit));
    EXPECT_EQ(seen, (std::vector<SystemEvent>{of(SystemEventKind::KeyPressed, Key::F11), of(SystemEventKind::Quit)}));
    world.runFrame(1.0 / 60);
    // F11 went to the app and to Input alike.
    EXPECT_TRUE(input.key(Key::F11));
    EXPECT_FALSE(input.key(Key::A)) << "left queued after the quit";

    seen.clear();
    // The second drain picks up where the first one stopped and returns true because it emptied
    // the queue.
    EXPECT_TRUE(pump.drain(untilQuit));
    EXPECT_EQ(seen, (std::vector<SystemEvent>{of(SystemEventKind::KeyPressed, Key::A)}));
    world.runFrame(1.0 / 60);
    EXPECT_TRUE(input.key(Key::A));
}

}  // namespace

#pragma once
// Input: the keyboard, pointers (mouse and touches), the accelerometer and a gamepad, as the
// game reads them during a frame. Events arrive from the window's backend (or a test) and
// take effect at the next frame's input poll, so a whole frame sees one consistent state: a
// key pressed and released between two frames still reads as pressed and released once.

#include <array>
#include <bitset>
#include <vector>

#include "platform/core/vec2.h"
#include "platform/core/vec3.h"
#include "platform/core/world.h"
#include "platform/input/input_hook.h"
#include "platform/input/key.h"

namespace platform {

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class GamepadButton { A, B, X, Y, LeftShoulder, RightShoulder, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

struct Pointer {
    int id = 0;        // 0 is the mouse; touches carry their own ids
    Vec2 position{};   // pixels from the top-left corner of the window
    bool held = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
};

class Input : public FrameSubsystem {
public:
    // Joins the world's frame (its poll runs first in each frame).
    explicit Input(World& world);
    // Not part of any frame: nothing is ever held (a stand-in for tools and tests).
    Input() = default;
    ~Input() override;

    // The input of the running game; a quiet stand-in (nothing held) when there is none.
    static Input& current();

    // ---- events (main thread)
    void keyEvent(Key key, bool down);
    void pointerEvent(int id, Vec2 position, bool down);
    void pointerMove(int id, Vec2 position);
    void setAcceleration(Vec3 g);
    void gamepadAxisEvent(GamepadAxis axis, float value);
    void gamepadButtonEvent(GamepadButton button, bool down);
    void setGamepadConnected(bool connected) { gamepadConnected_ = connected; }
    // Releases everything (the app went to the background, the window lost focus).
    void releaseAll();

    // ---- this frame's state
    bool key(Key k) const { return held_[index(k)]; }
    bool keyDown(Key k) const { return pressed_[index(k)]; }
    bool keyUp(Key k) const { return released_[index(k)]; }
    const std::vector<Pointer>& pointers() const { return pointers_; }
    // The last position of the mouse or the newest touch.
    Vec2 pointerPosition() const { return lastPointer_; }
    Vec3 acceleration() const { return acceleration_; }
    float gamepadAxis(GamepadAxis axis) const { return axes_[static_cast<size_t>(axis)]; }
    bool gamepadButton(GamepadButton b) const { return buttons_[static_cast<size_t>(b)]; }
    // Went down this frame.
    bool gamepadButtonDown(GamepadButton b) const { return buttonsPressed_[static_cast<size_t>(b)]; }
    bool gamepadConnected() const { return gamepadConnected_; }

    void pollInput() override;

    // Sees (or replaces) each poll's events; null for none. Not owned.
    void setHook(InputHook* hook);

private:
    static size_t index(Key k) { return static_cast<size_t>(k); }
    using Event = RawInputEvent;
    void apply(const Event& e);

    World* world_ = nullptr;
    std::vector<Event> queue_;
    InputHook* hook_ = nullptr;
    // What the last poll left: set values reach a hook as events when they changed.
    Vec3 polledAcceleration_{0, -1, 0};
    bool polledConnected_ = false;
    std::bitset<static_cast<size_t>(Key::Count)> held_, pressed_, released_;
    std::vector<Pointer> pointers_;
    Vec2 lastPointer_{};
    Vec3 acceleration_{0, -1, 0};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes_{};
    std::bitset<static_cast<size_t>(GamepadButton::Count)> buttons_, buttonsPressed_;
    bool gamepadConnected_ = false;
    Input* previous_ = nullptr;
};

}  // namespace platform

#pragma once
// VirtualInput: the virtual axes and buttons the game drives with. Two axes, "Horizontal" and
// "Vertical" (each -1 to 1), and named virtual buttons (held, pressed this frame, released this
// frame).
// Several sources feed it at once — the on-screen controls, the keyboard, a gamepad and the
// scenario runner — and the game reads one combined state per frame: an axis takes the value
// of the source pushing it furthest, a button is held while any source holds it.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/input_hook.h"
#include "platform/input/key.h"

namespace platform {

class Input;

enum class InputSource { OnScreen, Keyboard, Gamepad, Script, Autopilot, Count };

// The keys that push an axis one way or the other (two each: the arrows and WASD).
struct AxisKeys {
    const char* axis;
    Key negative[2];
    Key positive[2];
};
inline constexpr AxisKeys kKeyboardAxes[] = {
    {"Horizontal", {Key::Left, Key::A}, {Key::Right, Key::D}},
    {"Vertical", {Key::Down, Key::S}, {Key::Up, Key::W}},
};
// A gamepad's left stick and its d-pad both drive the two axes (up is +1 on "Vertical").

class VirtualInput : public FrameSubsystem {
public:
    // Polls after `input` within each frame.
    VirtualInput(World& world, Input& input);
    ~VirtualInput() override;

    // The virtual input of the running game; a quiet stand-in when there is none.
    static VirtualInput& current();

    // ---- read by the game (this frame)
    float axis(std::string_view name) const;
    bool buttonHeld(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;

    // ---- written by the sources; takes effect at the next frame's poll
    void setAxis(InputSource source, std::string_view name, float value);
    void pressButton(InputSource source, std::string_view name);
    void releaseButton(InputSource source, std::string_view name);
    // A tap: down in the next frame, released in the one after.
    void tapButton(InputSource source, std::string_view name);
    void releaseAll(InputSource source);

    // Keys that hold a virtual button (the keyboard always works beside the on-screen controls).
    void bindKey(Key key, std::string name);

    void pollInput() override;

    // Sees (or replaces) the sources' writes at each poll; null for none. Not owned. With a
    // hook the writes wait for the poll, where they are applied in the order they came.
    void setHook(InputHook* hook) { hook_ = hook; }

private:
    VirtualInput() = default;
    struct ButtonState {
        bool heldBy[static_cast<size_t>(InputSource::Count)] = {};
        bool pendingDown = false;
        bool pendingUp = false;
        int tapSource = -1;  // the source whose tap ends after the next frame
        bool held = false;
        bool down = false;
        bool up = false;
        bool anyHeld() const;
    };
    struct AxisState {
        float bySource[static_cast<size_t>(InputSource::Count)] = {};
        float value = 0;
    };
    ButtonState& button(std::string_view name);
    AxisState& axisState(std::string_view name);
    void write(VirtualInputWrite w);
    void apply(const VirtualInputWrite& w);
    void readKeyboard();
    void readGamepad();

    World* world_ = nullptr;
    Input* input_ = nullptr;
    std::map<std::string, ButtonState, std::less<>> buttons_;
    std::map<std::string, AxisState, std::less<>> axes_;
    std::vector<std::pair<Key, std::string>> keyBindings_;
    VirtualInput* previous_ = nullptr;
    InputHook* hook_ = nullptr;
    std::vector<VirtualInputWrite> writes_;
};

}  // namespace platform

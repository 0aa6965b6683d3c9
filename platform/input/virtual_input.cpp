/*
 * Merges the writes of several input sources into one state per frame. Each write goes through
 * write() to apply(), at once or, with a hook, from the queue at the next poll, and changes only
 * its source's slot. pollInput() applies the queue, samples the keyboard and gamepad, then folds
 * the slots into the values the getters return, so these change only in a poll. The newest
 * instance is the current one and remembers the one before it.
 */
#include "platform/input/virtual_input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"

namespace platform {

namespace {
VirtualInput* g_current = nullptr;
constexpr float kGamepadDeadZone = 0.15f;
}  // namespace

// Tells whether a source still holds the button, which keeps it held when one of two sources lets
// go.
bool VirtualInput::ButtonState::anyHeld() const {
    return std::any_of(std::begin(heldBy), std::end(heldBy), [](bool b) { return b; });
}

// Saves the instance that was current until now, so that the destructor can put it back.
VirtualInput::VirtualInput(World& world, Input& input) : world_(&world), input_(&input), previous_(g_current) {
    g_current = this;
    world_->addSubsystem(this);
    // Arrows and WASD steer and drive everywhere; the on-screen controls add to them.
    (void)axes_["Horizontal"];
    (void)axes_["Vertical"];
}

VirtualInput::~VirtualInput() {
    if (!world_) return;
    world_->removeSubsystem(this);
    // Only the current instance hands back to its predecessor; destroying an older one leaves a
    // newer one in place.
    if (g_current == this) g_current = previous_;
}

VirtualInput& VirtualInput::current() {
    if (g_current) return *g_current;
    static VirtualInput quiet;
    return quiet;
}

// Creates the button on first use, whereas the const getters add nothing and report an unknown
// name as not held.
VirtualInput::ButtonState& VirtualInput::button(std::string_view name) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), ButtonState{}).first;
    return it->second;
}

VirtualInput::AxisState& VirtualInput::axisState(std::string_view name) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), AxisState{}).first;
    return it->second;
}

float VirtualInput::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second.value;
}

bool VirtualInput::buttonHeld(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held;
}

bool VirtualInput::buttonDown(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}

bool VirtualInput::buttonUp(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.up;
}

void VirtualInput::setAxis(InputSource source, std::string_view name, float value) {
    write({VirtualInputWrite::Kind::Axis, source, std::string(name), value});
}

void VirtualInput::pressButton(InputSource source, std::string_view name) {
    write({VirtualInputWrite::Kind::Press, source, std::string(name), 0});
}

void VirtualInput::releaseButton(InputSource source, std::string_view name) {
    write({VirtualInputWrite::Kind::Release, source, std::string(name), 0});
}

void VirtualInput::tapButton(InputSource source, std::string_view name) {
    write({VirtualInputWrite::Kind::Tap, source, std::string(name), 0});
}

void VirtualInput::releaseAll(InputSource source) { write({VirtualInputWrite::Kind::ReleaseAll, source, {}, 0}); }

void VirtualInput::write(VirtualInputWrite w) {
    if (hook_)
        writes_.push_back(std::move(w));
    else
        apply(w);
}

void VirtualInput::apply(const VirtualInputWrite& w) {
    const auto src = static_cast<size_t>(w.source);
    // Count sizes the per-source arrays, so a value from there on would index past their end.
    if (src >= static_cast<size_t>(InputSource::Count)) return;
    switch (w.kind) {
        case VirtualInputWrite::Kind::Axis:
            // A NaN would pass through clamp unchanged, so non-finite values become 0; 1.7 becomes
            // 1.
            axisState(w.name).bySource[src] = std::isfinite(w.value) ? std::clamp(w.value, -1.0f, 1.0f) : 0.0f;
            break;
        case VirtualInputWrite::Kind::Press:
        case VirtualInputWrite::Kind::Tap: {
            ButtonState& b = button(w.name);
            // Only a change for this source leaves a pending edge; repeating a press it already
            // holds adds none.
            if (!b.heldBy[src]) b.pendingDown = true;
            b.heldBy[src] = true;
            // A tap is a press that also names its source, so that pollInput() can end the hold
            // after one frame.
            if (w.kind == VirtualInputWrite::Kind::Tap) b.tapSource = static_cast<int>(src);
            break;
        }
        case VirtualInputWrite::Kind::Release: {
            ButtonState& b = button(w.name);
            if (b.heldBy[src]) b.pendingUp = true;
            b.heldBy[src] = false;
            break;
        }
        case VirtualInputWrite::Kind::ReleaseAll:
            // Visits existing entries only, so releasing a source creates no names. Each button it
            // held gets a pending release, as with a single Release.
            for (auto& [name, b] : buttons_)
                if (b.heldBy[src]) {
                    b.pendingUp = true;
                    b.heldBy[src] = false;
                }
            for (auto& [name, a] : axes_) a.bySource[src] = 0;
            break;
    }
}

void VirtualInput::bindKey(Key key, std::string name) { keyBindings_.emplace_back(key, std::move(name)); }

void VirtualInput::readKeyboard() {
    const Input& in = *input_;
    // Either key of a side counts once and opposite sides cancel: Left with A gives -1, Left with
    // D gives 0.
    auto pair = [&](Key neg1, Key neg2, Key pos1, Key pos2) {
        float v = 0;
        if (in.key(neg1) || in.key(neg2)) v -= 1;
        if (in.key(pos1) || in.key(pos2)) v += 1;
        return v;
    };
    // Read inside the poll: applied at once, hook or not (the keys themselves are the record).
    for (const AxisKeys& a : kKeyboardAxes)
        apply({VirtualInputWrite::Kind::Axis, InputSource::Keyboard, a.axis,
               pair(a.negative[0], a.negative[1], a.positive[0], a.positive[1])});
    // Bindings act on key edges, not on the held state. Several keys bound to one name share the
    // Keyboard slot, so releasing one of them clears it.
    for (const auto& [key, name] : keyBindings_) {
        if (in.keyDown(key)) apply({VirtualInputWrite::Kind::Press, InputSource::Keyboard, name, 0});
        if (in.keyUp(key)) apply({VirtualInputWrite::Kind::Release, InputSource::Keyboard, name, 0});
    }
}

void VirtualInput::readGamepad() {
    const Input& in = *input_;
    if (!in.gamepadConnected()) return;
    // Values below the threshold drop to 0 and the rest pass unscaled: 0.1 gives 0, 0.2 stays 0.2.
    auto dead = [](float v) { return std::fabs(v) < kGamepadDeadZone ? 0.0f : v; };
    float h = dead(in.gamepadAxis(GamepadAxis::LeftX));
    float v = -dead(in.gamepadAxis(GamepadAxis::LeftY));  // pads report up as negative
    // The d-pad overrides the stick. With opposite directions pressed the later line wins, so
    // right beats left and down beats up.
    if (in.gamepadButton(GamepadButton::DpadLeft)) h = -1;
    if (in.gamepadButton(GamepadButton::DpadRight)) h = 1;
    if (in.gamepadButton(GamepadButton::DpadUp)) v = 1;
    if (in.gamepadButton(GamepadButton::DpadDown)) v = -1;
    apply({VirtualInputWrite::Kind::Axis, InputSource::Gamepad, "Horizontal", h});
    apply({VirtualInputWrite::Kind::Axis, InputSource::Gamepad, "Vertical", v});
}

void VirtualInput::pollInput() {
    if (hook_) {
        // The hook may change the list before it is applied. This runs ahead of the device reads,
        // so those write last to their own slots.
        hook_->virtualPoll(writes_);
        for (const VirtualInputWrite& w : writes_) apply(w);
        writes_.clear();
    }
    if (input_) {
        readKeyboard();
        readGamepad();
    }
    for (auto& [name, a] : axes_) {
        float best = 0;
        for (float v : a.bySource)
            if (std::fabs(v) > std::fabs(best)) best = v;
        a.value = best;
    }
    for (auto& [name, b] : buttons_) {
        // Last frame's state must be saved before it is overwritten, as both edges compare against
        // it.
        const bool wasHeld = b.held;
        b.held = b.anyHeld();
        // Edges of the combined button: a second source joining or one of two leaving is
        // no edge; a press and release between two frames shows both.
        b.down = !wasHeld && (b.held || b.pendingDown);
        b.up = !b.held && (wasHeld || b.pendingUp);
        b.pendingDown = b.pendingUp = false;
        if (b.tapSource >= 0) {
            // Held for exactly this frame; the release shows in the next one.
            b.heldBy[b.tapSource] = false;
            b.tapSource = -1;
            // A tap alone gives held and down in this poll; the pending release then gives up in
            // the next. If another source still holds the button, no release is left pending.
            if (!b.anyHeld()) b.pendingUp = true;
        }
    }
}

}  // namespace platform

/*
 * Turns raw input events into per-frame state. Event calls append to queue_, and pollInput, which
 * the world runs as a subsystem early in each frame, clears the last poll's edges, offers the
 * queue to the hook if one is set, then applies the events in order. Pressed and released flags
 * therefore last one poll, while held state, axes and pointer positions carry over. Acceleration
 * and the gamepad's connected flag are set directly instead, and become events just when a hook is
 * set. Inputs built on a world link back through previous_, the newest becoming current.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace platform {

namespace {
Input* g_current = nullptr;
}

Input::Input(World& world) : world_(&world), previous_(g_current) {
    g_current = this;
    world_->addSubsystem(this);
}

Input::~Input() {
    if (!world_) return;
    world_->removeSubsystem(this);
    if (g_current == this) g_current = previous_;
}

Input& Input::current() {
    if (g_current) return *g_current;
    static Input quiet;  // reads before any input exists see nothing held
    return quiet;
}

void Input::keyEvent(Key key, bool down) {
    // Neither value is a real key, and Count would index one past the end of the key bitsets.
    if (key == Key::Unknown || key == Key::Count) return;
    queue_.push_back({Event::Kind::Key, static_cast<int>(key), {}, 0, down, {}});
}

void Input::pointerEvent(int id, Vec2 position, bool down) {
    queue_.push_back({down ? Event::Kind::PointerDown : Event::Kind::PointerUp, id, position, 0, down, {}});
}

void Input::pointerMove(int id, Vec2 position) { queue_.push_back({Event::Kind::PointerMove, id, position, 0, false, {}}); }

void Input::setAcceleration(Vec3 g) { acceleration_ = g; }

void Input::gamepadAxisEvent(GamepadAxis axis, float value) {
    queue_.push_back({Event::Kind::GamepadAxis, static_cast<int>(axis), {}, std::clamp(value, -1.0f, 1.0f), false, {}});
}

void Input::gamepadButtonEvent(GamepadButton button, bool down) {
    queue_.push_back({Event::Kind::GamepadButton, static_cast<int>(button), {}, 0, down, {}});
}

void Input::releaseAll() {
    // Releases are queued rather than written to the state, so the next poll reports them as
    // ordinary key, pointer and button releases.
    for (size_t k = 0; k < held_.size(); ++k)
        if (held_[k]) keyEvent(static_cast<Key>(k), false);
    for (const Pointer& p : pointers_)
        if (p.held) pointerEvent(p.id, p.position, false);
    for (size_t b = 0; b < buttons_.size(); ++b)
        if (buttons_[b]) gamepadButtonEvent(static_cast<GamepadButton>(b), false);
    for (size_t a = 0; a < axes_.size(); ++a) gamepadAxisEvent(static_cast<GamepadAxis>(a), 0);
}

void Input::setHook(InputHook* hook) {
    hook_ = hook;
    // Starting from the present values keeps changes made before the hook was set from reaching it
    // as events.
    polledAcceleration_ = acceleration_;
    polledConnected_ = gamepadConnected_;
}

void Input::pollInput() {
    pressed_.reset();
    released_.reset();
    buttonsPressed_.reset();
    // Lifted touches leave after the frame that saw them go up; the mouse stays, so hovering
    // still has a position.
    std::erase_if(pointers_, [](const Pointer& p) { return p.id != 0 && !p.held && !p.pressed; });
    // Cleared after the erase, which reads pressed: a touch that went down and up in one poll is
    // kept one poll longer.
    for (Pointer& p : pointers_) p.pressed = p.released = false;

    if (hook_) {
        // Set values count from the poll on, like the queued events, so a hook sees them all.
        if (!(acceleration_ == polledAcceleration_))
            queue_.push_back({Event::Kind::Acceleration, 0, {}, 0, false, acceleration_});
        if (gamepadConnected_ != polledConnected_)
            queue_.push_back({Event::Kind::GamepadConnected, 0, {}, 0, gamepadConnected_, {}});
        // Rolled back to the last poll's values, so a change takes hold through its event, after
        // the hook has seen it.
        acceleration_ = polledAcceleration_;
        gamepadConnected_ = polledConnected_;
        hook_->rawPoll(queue_);
    }
    for (const Event& e : queue_) apply(e);
    queue_.clear();
    polledAcceleration_ = acceleration_;
    polledConnected_ = gamepadConnected_;
}

void Input::apply(const Event& e) {
    auto pointer = [&](int id) -> Pointer& {
        for (Pointer& p : pointers_)
            if (p.id == id) return p;
        pointers_.push_back({id, {}, false, false, false});
        return pointers_.back();
    };
    switch (e.kind) {
        case Event::Kind::Key:
            // Edges need a change of state, so a repeated down is ignored; a fresh down then up in
            // one poll sets both flags and leaves held_ false.
            if (e.down && !held_[e.code]) pressed_[e.code] = true;
            if (!e.down && held_[e.code]) released_[e.code] = true;
            held_[e.code] = e.down;
            break;
        case Event::Kind::PointerDown: {
            Pointer& p = pointer(e.code);
            p.position = e.position;
            if (!p.held) p.pressed = true;
            p.held = true;
            lastPointer_ = e.position;
            break;
        }
        case Event::Kind::PointerUp: {
            Pointer& p = pointer(e.code);
            p.position = e.position;
            if (p.held) p.released = true;
            p.held = false;
            lastPointer_ = e.position;
            break;
        }
        case Event::Kind::PointerMove:
            // A move creates the mouse entry but not one for an unknown touch, so hovering works
            // without inventing touches.
            if (e.code == 0 || std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == e.code; }))
                pointer(e.code).position = e.position;
            lastPointer_ = e.position;
            break;
        case Event::Kind::GamepadAxis: axes_[e.code] = e.value; break;
        case Event::Kind::GamepadButton:
            if (e.down && !buttons_[e.code]) buttonsPressed_[e.code] = true;
            buttons_[e.code] = e.down;
            break;
        case Event::Kind::Acceleration: acceleration_ = e.vector; break;
        case Event::Kind::GamepadConnected: gamepadConnected_ = e.down; break;
    }
}

}  // namespace platform

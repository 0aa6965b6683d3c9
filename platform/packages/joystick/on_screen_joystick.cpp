/*
 * Turns the position of one pointer into a pair of axis values. A press claims the pointer id, and
 * later events count only if they carry that id. Pointer events just store value_, which feedInput
 * passes on at each call, so a stick held still keeps its deflection.
 */
#include "platform/packages/joystick/on_screen_joystick.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"

namespace platform {

void OnScreenJoystick::moveKnob(Vec2 screenPoint) {
    const ElementLayout l = layoutOf(gameObject());
    // Written as a negation so that a NaN radius is rejected along with zero, before the division
    // below.
    if (!l.valid() || !(radius > 0)) return;
    Vec2 offset = l.screenToLocal(screenPoint) - l.rect.center();
    // With radius 100, an offset of (300, 400) is cut to (60, 80), giving value_ (0.6, 0.8).
    if (offset.magnitude() > radius) offset = offset.normalized() * radius;
    value_ = offset / radius;
    if (RectTransform* k = knob.get()) k->setAnchoredPosition(offset);
}

void OnScreenJoystick::recentre() {
    pointer_ = -1;
    value_ = {0, 0};
    if (RectTransform* k = knob.get()) k->setAnchoredPosition({0, 0});
}

void OnScreenJoystick::pointerDown(const PointerEvent& e) {
    if (pointer_ >= 0) return;
    pointer_ = e.pointerId;
    moveKnob(e.position);
}

void OnScreenJoystick::drag(const PointerEvent& e) {
    if (e.pointerId == pointer_) moveKnob(e.position);
}

void OnScreenJoystick::pointerUp(const PointerEvent& e, bool) {
    if (e.pointerId == pointer_) recentre();
}

void OnScreenJoystick::pointerCancel(int pointerId) {
    if (pointerId == pointer_) recentre();
}

void OnScreenJoystick::feedInput(UISystem& ui, float) {
    ui.feedAxis(horizontalAxis, value_.x);
    ui.feedAxis(verticalAxis, value_.y);
}

void OnScreenJoystick::onEnable() { UISystem::addFeeder(this); }

void OnScreenJoystick::onDisable() {
    UISystem::removeFeeder(this);
    // Without this, the stick could be enabled again still deflected and refusing new presses.
    recentre();
}

void OnScreenJoystick::describe(TypeBuilder<OnScreenJoystick>& t) {
    t.field("knob", &OnScreenJoystick::knob)
        .field("radius", &OnScreenJoystick::radius)
        .field("horizontalAxis", &OnScreenJoystick::horizontalAxis)
        .field("verticalAxis", &OnScreenJoystick::verticalAxis)
        .property<Vec2>("value", [](const OnScreenJoystick& j) { return j.value(); });
}

}  // namespace platform

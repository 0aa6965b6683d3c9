/*
 * Turns presses, wheel drags and device tilt into virtual button and axis values on the UISystem.
 * A hold button reports at once when its set of presses becomes empty or stops being empty. The
 * wheel and the tilt control register as feeders from onEnable to onDisable and hand over their
 * axis value whenever feedInput is called. Pointer calls on the wheel only change its stored
 * angle, which the next feed turns into steering.
 */
#include "platform/ui/driving_controls.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/quat.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace platform {

// ---------------------------------------------------------------- HoldButton

void HoldButton::sync() {
    // Compares with the state reported last, so a second finger, or the first of two lifting,
    // sends nothing. Each press is thus matched by one release, under the name it was pressed
    // with.
    const bool wanted = !presses_.empty();
    if (wanted == holding_) return;
    UISystem* ui = UISystem::of(world());
    if (wanted) {
        heldName_ = buttonName;
        if (ui) ui->pressVirtualButton(heldName_);
    } else if (ui) {
        ui->releaseVirtualButton(heldName_);
    }
    holding_ = wanted;
}

void HoldButton::pointerDown(const PointerEvent& e) {
    Selectable::pointerDown(e);
    sync();
}

void HoldButton::pointerUp(const PointerEvent& e, bool) {
    // Where the pointer is let go makes no difference: a release off the button ends the press
    // like one on it.
    endPress(e.pointerId);
    sync();
}

void HoldButton::pointerCancel(int pointerId) {
    Selectable::pointerCancel(pointerId);
    sync();
}

void HoldButton::applyLayout(int phase) {
    Selectable::applyLayout(phase);
    // Runs after the base class, so that any change it made to the presses reaches the virtual
    // button too.
    sync();
}

void HoldButton::onDisable() {
    Selectable::onDisable();
    sync();
}

// ---------------------------------------------------------------- SteeringWheelControl

float SteeringWheelControl::steering() const { return maxAngle > 0 ? clamp(-angle_ / maxAngle, -1.0f, 1.0f) : 0.0f; }

// Gives the pointer's direction from the pivot in canvas space. On false, `degrees` is untouched
// and the caller must not use it.
bool SteeringWheelControl::pointerAngle(Vec2 screenPoint, float& degrees) const {
    const GameObject& w = wheel ? wheel->gameObject() : gameObject();
    const ElementLayout l = layoutOf(w);
    if (!l.valid()) return false;
    const Vec2 centre = l.toCanvas.apply({0, 0});  // the pivot: it turns about it
    const Vec2 d = l.screenToCanvas(screenPoint) - centre;
    // Near the centre the angle is noise; a finger there does not turn the wheel.
    const float dead = 0.1f * 0.5f * std::min(std::fabs(l.rect.width), std::fabs(l.rect.height));
    // A 300 by 200 wheel ignores pointers within 0.1 * 0.5 * 200 = 10 canvas units of its pivot;
    // tiny wheels still ignore the first unit.
    if (d.magnitude() <= std::max(dead, 1.0f)) return false;
    degrees = std::atan2(d.y, d.x) * kRad2Deg;
    return true;
}

void SteeringWheelControl::turnTowards(Vec2 screenPoint) {
    float a = 0;
    if (!pointerAngle(screenPoint, a)) return;
    // The first sample of a grab only sets the reference, so the wheel does not jump to the
    // finger. Later samples add their step. The clamped sum is what is stored: at 175 of 180 a
    // step of +10 gives 180, and a step of -10 then gives 170 at once, with no overshoot to
    // unwind.
    if (haveLast_) angle_ = clamp(angle_ + deltaAngle(lastPointerAngle_, a), -maxAngle, maxAngle);
    lastPointerAngle_ = a;
    haveLast_ = true;
    applyRotation();
}

void SteeringWheelControl::applyRotation() {
    // A wheel that was never set means this object turns; one that was set but no longer resolves
    // must not make this object turn in its place.
    if (wheel.id().valid() && !wheel) return;  // its wheel is gone
    Transform& t = wheel ? wheel->transform() : transform();
    t.setLocalRotation(Quat::angleAxis(angle_, Vec3{0, 0, 1}));
}

void SteeringWheelControl::pointerDown(const PointerEvent& e) {
    if (pointer_ >= 0) return;  // one hand on the wheel at a time
    pointer_ = e.pointerId;
    // A new grab continues from the current angle, even while the wheel is still turning back.
    haveLast_ = false;
    turnTowards(e.position);
}

void SteeringWheelControl::drag(const PointerEvent& e) {
    if (e.pointerId == pointer_) turnTowards(e.position);
}

void SteeringWheelControl::pointerUp(const PointerEvent& e, bool) {
    if (e.pointerId == pointer_) pointer_ = -1;
}

void SteeringWheelControl::pointerCancel(int pointerId) {
    if (pointerId == pointer_) pointer_ = -1;
}

void SteeringWheelControl::feedInput(UISystem& ui, float dt) {
    if (pointer_ < 0 && angle_ != 0) {
        // At 540 degrees per second and a dt of 1/60 this is 9 degrees a call, so a full 180 takes
        // 20 calls.
        angle_ = moveTowards(angle_, 0, returnSpeed * dt);
        applyRotation();
    }
    ui.feedAxis(axis, steering());
}

void SteeringWheelControl::onEnable() { UISystem::addFeeder(this); }

void SteeringWheelControl::onDisable() {
    UISystem::removeFeeder(this);
    pointer_ = -1;
    angle_ = 0;
    applyRotation();
}

// ---------------------------------------------------------------- TiltControl

void TiltControl::feedInput(UISystem& ui, float) {
    const Input& in = ui.input();
    float raw = 0;
    bool analog = true;
    switch (source) {
        // With maxTilt 0.5, an x of 0.25 gives 0.5. Larger tilts pass 1 here and are limited
        // below.
        case TiltSource::Accelerometer: raw = maxTilt > 0 ? in.acceleration().x / maxTilt : 0; break;
        case TiltSource::MousePosition: {
            const float w = ui.screenSize().x;
            // Left edge -1, middle 0, right edge 1.
            raw = w > 0 ? in.pointerPosition().x / w * 2 - 1 : 0;
            break;
        }
        case TiltSource::Keys:
            // Keys give exactly -1, 0 or 1, so they skip the dead zone; left and right together
            // cancel out.
            analog = false;
            if (in.key(Key::Left) || in.key(Key::A)) raw -= 1;
            if (in.key(Key::Right) || in.key(Key::D)) raw += 1;
            break;
    }
    float v = raw;
    if (analog) {
        // The upper limit keeps the divisor 1 - dz above zero.
        const float dz = clamp(deadZone, 0.0f, 0.99f);
        const float m = std::fabs(raw);
        // Rescales what lies beyond the dead zone so steering starts from 0 at its edge: with dz
        // 0.1, a raw value of 0.55 gives 0.45 / 0.9 = 0.5.
        v = m <= dz ? 0.0f : sign(raw) * clamp01((m - dz) / (1 - dz));
    }
    steering_ = invert ? -v : v;
    ui.feedAxis(axis, steering_);
}

void TiltControl::onEnable() { UISystem::addFeeder(this); }

void TiltControl::onDisable() {
    UISystem::removeFeeder(this);
    steering_ = 0;
}

void HoldButton::describe(TypeBuilder<HoldButton>& t) {
    t.field("buttonName", &HoldButton::buttonName)
        .property<bool>("held", [](const HoldButton& b) { return b.isHeld(); });
}

void SteeringWheelControl::describe(TypeBuilder<SteeringWheelControl>& t) {
    t.field("wheel", &SteeringWheelControl::wheel)
        .field("maxAngle", &SteeringWheelControl::maxAngle)
        .field("returnSpeed", &SteeringWheelControl::returnSpeed)
        .field("axis", &SteeringWheelControl::axis)
        .property<float>("angle", [](const SteeringWheelControl& w) { return w.angle(); })
        .property<float>("steering", [](const SteeringWheelControl& w) { return w.steering(); });
}

void TiltControl::describe(TypeBuilder<TiltControl>& t) {
    t.field("source", &TiltControl::source)
        .field("deadZone", &TiltControl::deadZone)
        .field("maxTilt", &TiltControl::maxTilt)
        .field("invert", &TiltControl::invert)
        .field("axis", &TiltControl::axis)
        .property<float>("steering", [](const TiltControl& t) { return t.steering(); });
}

}  // namespace platform

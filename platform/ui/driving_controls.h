#pragma once
// The on-screen driving controls. They feed the virtual axes' OnScreen source through the
// UI system in the input poll, so the game reads them in the same frame, beside the keyboard
// and a gamepad. Each pointer works on its own: one thumb on the wheel, another on a pedal.
//
// HoldButton            holds a named virtual button ("Throttle", "Brake", "Left", "Right",
//                       "Handbrake", "Nitro", "Filling", "FillingPark") while any pointer that
//                       pressed it is down, wherever it slides to.
// SteeringWheelControl  dragging around the wheel's pivot turns the wheel image up to
//                       ±maxAngle and steers proportionally (clockwise is right, +1); let go,
//                       it turns back to the centre at returnSpeed.
// TiltControl           tilting the device (accelerometer x) steers, with a dead zone; on
//                       desktops the arrow keys (or the mouse's position) stand in.
// The on-screen stick is the joystick package's (OnScreenJoystick).

#include <string>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {

class HoldButton : public Selectable {
public:
    static void describe(TypeBuilder<HoldButton>& t);

    std::string buttonName = "Throttle";

    bool isHeld() const { return holding_; }

    // A thumb sliding off the pedal keeps it, and no list scrolls away with it.
    bool acceptsDrag() const override { return true; }
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override;
    void pointerCancel(int pointerId) override;
    void applyLayout(int phase) override;
    void onDisable() override;

protected:
    bool looksPressed() const override { return !presses_.empty(); }

private:
    void sync();
    bool holding_ = false;
    std::string heldName_;  // what it pressed, should buttonName change meanwhile
};

class SteeringWheelControl : public Component, public PointerTarget, public InputFeeder {
public:
    static void describe(TypeBuilder<SteeringWheelControl>& t);

    Ref<RectTransform> wheel;  // what turns; null: this object
    float maxAngle = 180;      // degrees either way
    float returnSpeed = 540;   // degrees per second, back to the centre once released
    std::string axis = "Horizontal";

    float angle() const { return angle_; }  // degrees, counter-clockwise on screen
    float steering() const;                 // -1 (left) .. 1 (right)
    bool isHeld() const { return pointer_ >= 0; }

    bool acceptsPress() const override { return true; }
    bool acceptsDrag() const override { return true; }
    void pointerDown(const PointerEvent& e) override;
    void drag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override;
    void pointerCancel(int pointerId) override;
    void feedInput(UISystem& ui, float unscaledDeltaTime) override;
    void onEnable() override;
    void onDisable() override;

private:
    bool pointerAngle(Vec2 screenPoint, float& degrees) const;
    void turnTowards(Vec2 screenPoint);
    void applyRotation();
    int pointer_ = -1;
    float angle_ = 0;
    float lastPointerAngle_ = 0;
    bool haveLast_ = false;
};

CC_ENUM(TiltSource, Accelerometer, MousePosition, Keys)

class TiltControl : public Component, public InputFeeder {
public:
    static void describe(TypeBuilder<TiltControl>& t);

#ifdef __ANDROID__
    TiltSource source = TiltSource::Accelerometer;
#else
    TiltSource source = TiltSource::Keys;
#endif
    float deadZone = 0.1f;  // of the full range, no steering inside it
    float maxTilt = 0.5f;   // accelerometer x (in g) that steers fully
    bool invert = false;
    std::string axis = "Horizontal";

    float steering() const { return steering_; }

    void feedInput(UISystem& ui, float unscaledDeltaTime) override;
    void onEnable() override;
    void onDisable() override;

private:
    float steering_ = 0;
};

}  // namespace platform

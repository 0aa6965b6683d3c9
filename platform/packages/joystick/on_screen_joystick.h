#pragma once
// OnScreenJoystick: the on-screen stick. Dragging the knob within `radius` of the joystick's
// centre gives both axes; let go, it recentres. The knob is a child anchored at the centre.
// It feeds the virtual axes' OnScreen source through the UI system in the input poll, like the
// other on-screen driving controls, so the game reads it in the same frame.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class OnScreenJoystick : public Component, public PointerTarget, public InputFeeder {
public:
    static void describe(TypeBuilder<OnScreenJoystick>& t);

    Ref<RectTransform> knob;
    float radius = 100;  // in the joystick's own units
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    Vec2 value() const { return value_; }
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
    void moveKnob(Vec2 screenPoint);
    void recentre();
    int pointer_ = -1;
    Vec2 value_{0, 0};
};

}  // namespace platform

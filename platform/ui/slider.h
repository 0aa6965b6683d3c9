#pragma once
// Slider: a value between minValue and maxValue, set by pressing and dragging along it. The
// fill rect stretches from the start to the value and the handle rect sits at the value (both
// by their anchors, inside their parents, which are the slider's track). onValueChanged gets
// the new value: dynamic bindings receive it as their argument, listeners as their Value.
//
// `value` set directly (scene data, scripts) is clamped at the next layout without notifying;
// setValue notifies when the value changes.

#include "platform/core/callback_list.h"
#include "platform/core/enum_names.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform {

CC_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class Slider : public Selectable {
public:
    static void describe(TypeBuilder<Slider>& t);

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    CallbackList onValueChanged;

    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0 at the start, 1 at the end.
    float normalizedValue() const;
    void setNormalizedValue(float t);
    // Clamped to the range and, with wholeNumbers, rounded.
    float clampValue(float v) const;

    bool acceptsDrag() const override { return interactable; }
    void pointerDown(const PointerEvent& e) override;
    void drag(const PointerEvent& e) override;
    void applyLayout(int phase) override;

private:
    void setFromPointer(Vec2 screenPoint);
    void updateVisuals();
};

}  // namespace platform

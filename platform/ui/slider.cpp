/*
 * Holds a value in its range and shows it through the anchors of the fill and handle. A press or
 * drag is turned into a fraction of the track, then into a value, and ends in setValue, which
 * notifies listeners. Values written straight to the field are picked up in layout phase 1, where
 * they are clamped and shown without notifying.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

namespace platform {

float Slider::clampValue(float v) const {
    // The limits are sorted first because minValue may be the larger one. NaN and both infinities
    // become the lower limit.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Also holds for a reversed range: from 10 to 0, a value of 8 gives (8 - 10) / (0 - 10) = 0.2.
    // Equal limits would divide by zero, hence the early return.
    return clamp01((clampValue(value) - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * clamp01(t)); }

void Slider::setValueWithoutNotify(float v) {
    value = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    const float next = clampValue(v);
    // Compares after clamping, so dragging on past the end of the track does not notify again.
    if (next == value) return;
    value = next;
    updateVisuals();
    // Comes last, so listeners that read the slider find the new value and anchors in place.
    onValueChanged.invoke(Value(next));
}

void Slider::setFromPointer(Vec2 screenPoint) {
    // The track: the parent of the fill (or of the handle), else the slider itself.
    const RectTransform* part = fillRect ? fillRect.get() : handleRect.get();
    // The parent is the track because the anchors of the fill and handle are fractions of it,
    // which keeps the shown value under the pointer.
    const GameObject* track = part && part->gameObject().parentObject() ? part->gameObject().parentObject() : &gameObject();
    const ElementLayout l = layoutOf(*track);
    if (!l.valid()) return;
    const Vec2 p = l.screenToLocal(screenPoint);
    const Rect r = l.rect;
    float t = 0;
    switch (direction) {
        // On a track from -100 with width 200, a pointer at -50 gives 0.25 here and 0.75 in the
        // reversed direction. Points beyond the ends are clamped by setNormalizedValue.
        case SliderDirection::LeftToRight: t = r.width != 0 ? (p.x - r.x) / r.width : 0; break;
        case SliderDirection::RightToLeft: t = r.width != 0 ? 1 - (p.x - r.x) / r.width : 0; break;
        case SliderDirection::BottomToTop: t = r.height != 0 ? (p.y - r.y) / r.height : 0; break;
        case SliderDirection::TopToBottom: t = r.height != 0 ? 1 - (p.y - r.y) / r.height : 0; break;
    }
    setNormalizedValue(t);
}

void Slider::pointerDown(const PointerEvent& e) {
    // The base records the press and sets the tint; the value then jumps to the pointer without
    // waiting for a drag.
    Selectable::pointerDown(e);
    if (interactable) setFromPointer(e.position);
}

void Slider::drag(const PointerEvent& e) {
    if (interactable) setFromPointer(e.position);
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        // Starts as the full track, then one edge is moved: at t = 0.3 the fill spans 0 to 0.3, or
        // 0.7 to 1 when reversed.
        Vec2 lo{0, 0}, hi{1, 1};
        if (reversed)
            lo[axis] = 1 - t;
        else
            hi[axis] = t;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        // Equal anchors leave no reference length along this axis, so the handle's length there
        // comes from its sizeDelta alone.
        lo[axis] = hi[axis] = reversed ? 1 - t : t;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::applyLayout(int phase) {
    if (phase == 1) {
        value = clampValue(value);
        updateVisuals();
    }
    Selectable::applyLayout(phase);
}

void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value)
        .field("onValueChanged", &Slider::onValueChanged)
        .property<float>(
            "normalizedValue", [](const Slider& s) { return s.normalizedValue(); },
            [](Slider& s, const float& v) { s.setNormalizedValue(v); })
        .op("SetValue", &Slider::setValue);
}

}  // namespace platform

/*
 * Sets a slider by playing a three-step finger gesture into the input system. move() checks that
 * the slider can be pressed, works out both ends of the drag and puts the finger down; two later
 * update() calls drag it and lift it. stage_ and to_ carry the gesture between frames, so one
 * mover handles one slider at a time. Calling update() ahead of move() in a frame keeps the press
 * and the drag in separate frames.
 */
#include "app/autopilot/slider_mover.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace autopilot {

namespace {

// Where on screen the track stands for the normalised value t.
platform::Vec2 pointOnTrack(const platform::ElementLayout& l, platform::SliderDirection d, float t) {
    // On a track with x 100 and width 200, t = 0.4 gives 180 left to right and 220 right to left.
    // The other axis stays at the centre.
    const platform::Rect r = l.rect;
    platform::Vec2 p = r.center();
    switch (d) {
        case platform::SliderDirection::LeftToRight: p.x = r.x + t * r.width; break;
        case platform::SliderDirection::RightToLeft: p.x = r.x + (1 - t) * r.width; break;
        case platform::SliderDirection::BottomToTop: p.y = r.y + t * r.height; break;
        case platform::SliderDirection::TopToBottom: p.y = r.y + (1 - t) * r.height; break;
    }
    return l.localToScreen(p);
}

}  // namespace

SliderMover::Result SliderMover::move(platform::UISystem& ui, platform::Slider& slider, float value) {
    if (busy()) return Result::Busy;
    // The rectangles read below must be current, or the press could miss the handle.
    ui.updateLayout();
    // The slider measures a press against its track: the parent of its fill (or handle).
    const platform::RectTransform* part = slider.fillRect ? slider.fillRect.get() : slider.handleRect.get();
    const platform::GameObject* track =
        part && part->gameObject().parentObject() ? part->gameObject().parentObject() : &slider.gameObject();
    const platform::ElementLayout l = platform::layoutOf(*track);
    // Equal limits would make the division for t below divide by zero.
    if (!l.valid() || slider.maxValue == slider.minValue) {
        refusal_ = "not on an enabled canvas";
        return Result::OffScreen;
    }
    // A finger lands on the handle, a little inside the track's ends.
    const platform::Vec2 from = pointOnTrack(l, slider.direction, std::clamp(slider.normalizedValue(), 0.05f, 0.95f));
    if (ui.pressableAt(from) != &slider) {
        const platform::Graphic* hit = ui.hitTest(from);
        refusal_ = hit ? "covered by " + platform::describeObject(hit) : "nothing there takes pointers";
        return Result::Covered;
    }
    // Values beyond the limits go to the track's end: with limits 0 and 10, 4 gives 0.4 and 12
    // gives 1.
    const float t = std::clamp((value - slider.minValue) / (slider.maxValue - slider.minValue), 0.0f, 1.0f);
    to_ = pointOnTrack(l, slider.direction, t);
    ui.input().pointerEvent(kPointerId, from, true);
    stage_ = Stage::Down;
    return Result::Started;
}

void SliderMover::update(platform::UISystem& ui) {
    switch (stage_) {
        case Stage::Idle: return;
        case Stage::Down:
            ui.input().pointerMove(kPointerId, to_);
            stage_ = Stage::Dragged;
            return;
        case Stage::Dragged:
            ui.input().pointerEvent(kPointerId, to_, false);
            stage_ = Stage::Idle;
            return;
    }
}

}  // namespace autopilot

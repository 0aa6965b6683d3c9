/*
 * Turns a button into a pointer press at its centre, split over two calls: tap() checks the spot
 * and puts the pointer down, and a later update() lifts it there.
 */
#include "app/autopilot/panel_tapper.h"

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace autopilot {

PanelTapper::Result PanelTapper::tap(platform::UISystem& ui, platform::Button& button) {
    if (down_) return Result::Busy;
    // The tap point is worked out from the button's rect, so the layout has to be current before
    // it is read.
    ui.updateLayout();
    const platform::ElementLayout l = platform::layoutOf(button.gameObject());
    if (!l.valid()) {
        refusal_ = "not on an enabled canvas";
        return Result::OffScreen;
    }
    const platform::Vec2 at = l.localToScreen(l.rect.center());
    // The point must route to this very button, or the press would land on whatever lies over it.
    if (ui.pressableAt(at) != &button) {
        const platform::Graphic* hit = ui.hitTest(at);
        refusal_ = hit ? "covered by " + platform::describeObject(hit) : "nothing there takes pointers";
        return Result::Covered;
    }
    ui.input().pointerEvent(kPointerId, at, true);
    at_ = at;
    down_ = true;
    return Result::Tapped;
}

void PanelTapper::update(platform::UISystem& ui) {
    // The down was polled in the frame that just ran; the up lands in the next one.
    if (!down_) return;
    ui.input().pointerEvent(kPointerId, at_, false);
    down_ = false;
}

}  // namespace autopilot

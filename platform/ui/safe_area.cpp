/*
 * Converts the safe area from screen pixels to fractions of the parent's rect and writes them as
 * anchors. It runs in layout phase 0, so phase 1 can read the result, and it overwrites the
 * anchors, sizeDelta and position set by other code.
 */
#include "platform/ui/safe_area.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {

void SafeArea::fit() {
    RectTransform* rt = gameObject().getComponent<RectTransform>();
    const GameObject* parent = gameObject().parentObject();
    if (!rt || !parent) return;
    const ElementLayout pl = layoutOf(*parent);
    if (!pl.valid()) return;
    const UISystem* ui = UISystem::of(world());
    const Vec2 screen = UISystem::screenSizeOf(world());
    const Rect safe = ui ? ui->safeArea() : Rect{0, 0, screen.x, screen.y};
    // The safe area's corners in the parent's space (screen y runs down, local y up).
    const Affine2 toParent = pl.toCanvas.inverse();
    // The larger screen y is the lower edge, so this is the bottom-left corner.
    const Vec2 lo = toParent.apply(pl.screenToCanvas({safe.x, safe.y + safe.height}));
    const Vec2 hi = toParent.apply(pl.screenToCanvas({safe.x + safe.width, safe.y}));
    const Rect r = pl.rect;
    auto fraction = [&](Vec2 p) {
        return Vec2{r.width != 0 ? (p.x - r.x) / r.width : 0, r.height != 0 ? (p.y - r.y) / r.height : 0};
    };
    // With a parent rect starting at -500 and 1000 wide, a corner at -450 becomes 0.05.
    rt->anchorMin = fraction(Vec2::min(lo, hi));
    rt->anchorMax = fraction(Vec2::max(lo, hi));
    rt->sizeDelta = {0, 0};
    rt->setAnchoredPosition({0, 0});
}

}  // namespace platform

/*
 * Scrolls by changing the content's anchored position, then pulls the content back inside its
 * limits. Limits are compared as boxes in canvas space, which bounds() supplies, and distances
 * stay in canvas units until moveContent converts them. Clamping also runs in layout phase 1, so
 * content that was resized or moved by other code is corrected without a drag.
 */
#include "platform/ui/scroll_rect.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

namespace platform {

// The outputs may be used only after a true result; a late failure can leave contentLayout already
// written.
bool ScrollRect::bounds(ElementLayout& contentLayout, Rect& contentBox, Rect& viewBox) const {
    const RectTransform* c = content.get();
    if (!c || !c->gameObject().activeInHierarchy()) return false;
    contentLayout = layoutOf(c->gameObject());
    const ElementLayout view = layoutOf(viewport ? viewport->gameObject() : gameObject());
    if (!contentLayout.valid() || !view.valid()) return false;
    contentBox = contentLayout.canvasBounds();
    viewBox = view.canvasBounds();
    return true;
}

// Content must not be null here; callers make sure of that by calling bounds() first.
void ScrollRect::moveContent(Vec2 canvasDelta) {
    RectTransform* c = content.get();
    const GameObject* parent = c->gameObject().parentObject();
    if (!parent) return;
    // The anchored position lives in the parent's space.
    const Affine2 toParent = layoutOf(*parent).toCanvas.inverse();
    // A distance takes only the linear part, without the translation: under a parent scaled by 2,
    // a move of 10 canvas units becomes 5.
    const Vec2 d = toParent.applyLinear(canvasDelta);
    c->setAnchoredPosition(c->anchoredPosition() + d);
}

void ScrollRect::clampContent() {
    ElementLayout cl;
    Rect cb, vb;
    if (!bounds(cl, cb, vb)) return;
    Vec2 d{0, 0};
    if (vertical) {
        // The top edge has priority. A viewport from 0 to 100 with content from -150 to 50 gives a
        // move of 50, which lines up the tops.
        if (cb.height <= vb.height || cb.max().y < vb.max().y)
            d.y = vb.max().y - cb.max().y;
        else if (cb.y > vb.y)
            d.y = vb.y - cb.y;
    }
    if (horizontal) {
        if (cb.width <= vb.width || cb.x > vb.x)
            d.x = vb.x - cb.x;
        else if (cb.max().x < vb.max().x)
            d.x = vb.max().x - cb.max().x;
    }
    if (d.x != 0 || d.y != 0) moveContent(d);
}

void ScrollRect::scrollBy(Vec2 canvasDelta) {
    ElementLayout cl;
    Rect cb, vb;
    if (!bounds(cl, cb, vb)) return;
    if (!vertical) canvasDelta.y = 0;
    if (!horizontal) canvasDelta.x = 0;
    moveContent(canvasDelta);
    clampContent();
}

float ScrollRect::verticalNormalizedPosition() const {
    ElementLayout cl;
    Rect cb, vb;
    if (!bounds(cl, cb, vb) || cb.height <= vb.height) return 1;
    // Content 300 tall in a view of 100, with its top 50 above the view's top, gives 1 - 50 / 200
    // = 0.75.
    return clamp01(1 - (cb.max().y - vb.max().y) / (cb.height - vb.height));
}

void ScrollRect::setVerticalNormalizedPosition(float position) {
    ElementLayout cl;
    Rect cb, vb;
    if (!bounds(cl, cb, vb) || cb.height <= vb.height) return;
    const float wanted = (1 - clamp01(position)) * (cb.height - vb.height);
    // Moves by the difference between the wanted and the present overhang at the top: 50 wanted
    // and 20 present moves the content up 30.
    moveContent({0, wanted - (cb.max().y - vb.max().y)});
    clampContent();
}

void ScrollRect::drag(const PointerEvent& e) {
    // Pointer deltas are pixels, so they are divided by the layout's scale: 30 pixels at scale 2
    // scroll 15 canvas units.
    const ElementLayout l = layoutOf(gameObject());
    if (!l.valid()) return;
    // Screen y runs down, canvas y up.
    scrollBy({e.delta.x / l.scale, -e.delta.y / l.scale});
}

void ScrollRect::applyLayout(int phase) {
    if (phase == 1) clampContent();
}

void ScrollRect::describe(TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("vertical", &ScrollRect::vertical)
        .field("horizontal", &ScrollRect::horizontal)
        .property<float>(
            "verticalNormalizedPosition", [](const ScrollRect& s) { return s.verticalNormalizedPosition(); },
            [](ScrollRect& s, const float& v) { s.setVerticalNormalizedPosition(v); });
}

}  // namespace platform

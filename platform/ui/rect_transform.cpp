/*
 * Links the anchored position to the Transform's local x and y, and answers questions about the
 * rect by asking layoutOf for the element's current layout. Nothing computed is stored here, so
 * moving the Transform or changing an anchor needs no extra call. Setting a size works the other
 * way round: it starts from the wanted size and solves for sizeDelta.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

namespace platform {

Vec2 RectTransform::anchoredPosition() const {
    const Vec3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vec2 position) {
    const Vec3 p = transform().localPosition();
    transform().setLocalPosition({position.x, position.y, p.z});
}

Vec2 RectTransform::screenCenter() const {
    const ElementLayout l = layout();
    return l.localToScreen(l.rect.center());
}

bool RectTransform::containsScreenPoint(Vec2 p) const {
    const ElementLayout l = layout();
    // An invalid layout contains no point, so valid() is tested before the geometry is used.
    return l.valid() && l.containsScreenPoint(p);
}

void RectTransform::setSize(Vec2 size) {
    Vec2 parentSize{0, 0};
    if (const GameObject* parent = gameObject().parentObject()) {
        const ElementLayout pl = layoutOf(*parent);
        if (pl.valid()) parentSize = pl.rect.size();
    }
    // With a parent 800 wide and anchors from 0.25 to 0.75, the reference width is 400, so a
    // wanted width of 300 stores -100. Without a valid parent layout the reference is zero and
    // sizeDelta is the size itself.
    sizeDelta = size - Vec2::scale(parentSize, anchorMax - anchorMin);
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .property<Vec2>(
            "anchoredPosition", [](const RectTransform& t) { return t.anchoredPosition(); },
            [](RectTransform& t, const Vec2& v) { t.setAnchoredPosition(v); })
        .property<Vec4>("rect",
                        [](const RectTransform& t) {
                            const Rect r = t.rect();
                            return Vec4{r.x, r.y, r.width, r.height};
                        })
        .property<Vec4>("screenRect",
                        [](const RectTransform& t) {
                            const Rect r = t.screenRect();
                            return Vec4{r.x, r.y, r.width, r.height};
                        })
        .opFn<Vec2>("SetSize", [](RectTransform& t, Vec2 size) { t.setSize(size); });
}

}  // namespace platform

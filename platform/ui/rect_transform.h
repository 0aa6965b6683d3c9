#pragma once
// RectTransform: the UI layout of an object, beside its Transform. The anchors (fractions of
// the parent's rect, min and max corner) give a reference rectangle; sizeDelta is how much the
// element is larger than it; the pivot (a fraction of the element's own rect) is the point
// placed at the anchored position and the centre of rotation and scale.
//
// The anchored position is the Transform's local position (x, y) and the scale its local scale,
// so whatever moves or scales the Transform (tweens, animations) moves the UI element.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec2.h"
#include "platform/ui/layout.h"

namespace platform {

class RectTransform : public Component {
public:
    static void describe(TypeBuilder<RectTransform>& t);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    // Keeps the Transform's z.
    void setAnchoredPosition(Vec2 position);

    ElementLayout layout() const { return layoutOf(gameObject()); }
    // The rect in local space (origin at the pivot), in canvas units.
    Rect rect() const { return layout().rect; }
    // Bounds on screen, in pixels from the top-left corner.
    Rect screenRect() const { return layout().screenBounds(); }
    // The rect's centre on screen.
    Vec2 screenCenter() const;
    bool containsScreenPoint(Vec2 p) const;
    Vec2 screenToLocal(Vec2 screenPoint) const { return layout().screenToLocal(screenPoint); }
    // Sets sizeDelta so that the rect has this size under the current anchors.
    void setSize(Vec2 size);
};

}  // namespace platform

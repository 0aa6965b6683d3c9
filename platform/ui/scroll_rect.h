#pragma once
// ScrollRect: a view over content larger than it (a vertical list by default). Dragging
// anywhere on it, buttons of the list included, moves the content with the pointer, without
// inertia; the content is kept clamped so that it always fills the viewport (content shorter
// than the viewport stays at the top, narrower content at the left). Put a RectMask on the
// viewport to clip the content to it.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class ScrollRect : public Component, public PointerTarget, public LayoutController {
public:
    static void describe(TypeBuilder<ScrollRect>& t);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: the scroll rect's own rect
    bool vertical = true;
    bool horizontal = false;

    // 1 with the content's top at the viewport's top, 0 with its bottom at the viewport's bottom.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float position);
    // Moves the content by a distance in canvas units (positive y moves it up), then clamps.
    void scrollBy(Vec2 canvasDelta);
    // Brings the content back within its limits.
    void clampContent();

    bool acceptsDrag() const override { return true; }
    void drag(const PointerEvent& e) override;
    void applyLayout(int phase) override;

private:
    bool bounds(ElementLayout& contentLayout, Rect& contentBox, Rect& viewBox) const;
    void moveContent(Vec2 canvasDelta);
};

}  // namespace platform

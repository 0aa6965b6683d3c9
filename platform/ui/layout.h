#pragma once
// Where UI elements are: each element's rectangle in its own local space and the map from
// there to its canvas, computed from the root canvas down.
//
// Spaces:
//   local   an element's own space: origin at its pivot, y up, in canvas units;
//   canvas  its root canvas: origin at the bottom-left corner of the screen, y up, in canvas
//           units (screen pixels divided by the canvas's scale);
//   screen  window pixels: origin at the top-left corner, y down (what Input reports).
//
// An element's rect comes from its RectTransform (anchors, pivot, size delta) inside its
// parent's rect; its Transform's local position (x, y) is the anchored position, its local
// scale (x, y) scales and its local rotation (about z) turns it around the pivot. An object
// without a RectTransform stretches over its parent's rect.

#include <array>

#include "platform/ui/rect.h"

namespace platform {

class Canvas;
class GameObject;

struct ElementLayout {
    Canvas* canvas = nullptr;  // the root canvas; null when the object is not under an enabled one
    Affine2 toCanvas;          // local -> canvas
    Rect rect;                 // in local space
    float scale = 1;           // screen pixels per canvas unit
    float screenHeight = 0;

    bool valid() const { return canvas != nullptr; }

    Vec2 canvasToScreen(Vec2 p) const { return {p.x * scale, screenHeight - p.y * scale}; }
    Vec2 screenToCanvas(Vec2 p) const { return {p.x / scale, (screenHeight - p.y) / scale}; }
    Vec2 localToScreen(Vec2 p) const { return canvasToScreen(toCanvas.apply(p)); }
    Vec2 screenToLocal(Vec2 p) const { return toCanvas.inverse().apply(screenToCanvas(p)); }
    // The rect's corners on screen: bottom-left, top-left, top-right, bottom-right (in local terms).
    std::array<Vec2, 4> screenCorners() const;
    Rect screenBounds() const;
    Rect canvasBounds() const;
    bool containsScreenPoint(Vec2 p) const { return rect.contains(screenToLocal(p)); }
};

// The topmost object at or above `object` carrying a Canvas, as its Canvas; null when none.
Canvas* rootCanvasOf(const GameObject& object);
// The root layout of a canvas (the whole screen).
ElementLayout canvasLayout(Canvas& canvas);
// A child's layout inside its parent's.
ElementLayout childLayout(const ElementLayout& parent, const GameObject& child);
// Any object's layout; invalid when it is not under an enabled, active root canvas.
ElementLayout layoutOf(const GameObject& object);

}  // namespace platform

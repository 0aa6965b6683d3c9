/*
 * Resolves where a UI element lies by walking from its root canvas down to it. layoutOf finds the
 * canvas, collects the objects in between, starts from canvasLayout and folds childLayout over
 * them, each step needing its parent's finished result. Nothing is cached, so each call repeats
 * the walk and reflects the transforms as they are now. The ElementLayout methods then carry the
 * rect's corners through the resulting map.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform {

std::array<Vec2, 4> ElementLayout::screenCorners() const {
    const Vec2 lo = rect.min(), hi = rect.max();
    return {localToScreen(lo), localToScreen({lo.x, hi.y}), localToScreen(hi), localToScreen({hi.x, lo.y})};
}

Rect ElementLayout::screenBounds() const {
    const auto c = screenCorners();
    Vec2 lo = c[0], hi = c[0];
    // All four corners are needed: once the element is rotated, its local minimum and maximum need
    // not be the extremes on screen.
    for (const Vec2& p : c) {
        lo = Vec2::min(lo, p);
        hi = Vec2::max(hi, p);
    }
    return Rect::fromMinMax(lo, hi);
}

Rect ElementLayout::canvasBounds() const {
    const Vec2 lo = rect.min(), hi = rect.max();
    const Vec2 c[4] = {toCanvas.apply(lo), toCanvas.apply({lo.x, hi.y}), toCanvas.apply(hi), toCanvas.apply({hi.x, lo.y})};
    Vec2 a = c[0], b = c[0];
    for (const Vec2& p : c) {
        a = Vec2::min(a, p);
        b = Vec2::max(b, p);
    }
    return Rect::fromMinMax(a, b);
}

Canvas* rootCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    // The walk goes on past the first hit and later finds overwrite earlier ones, so a nested
    // canvas is laid out like any other element of the outer one.
    for (const GameObject* o = &object; o; o = o->parentObject())
        if (Canvas* c = o->getComponent<Canvas>()) found = c;
    return found;
}

ElementLayout canvasLayout(Canvas& canvas) {
    ElementLayout l;
    l.canvas = &canvas;
    l.scale = canvas.scale();
    l.screenHeight = canvas.screenSize().y;
    const Vec2 size = canvas.size();
    // The canvas's own local origin is its centre, as if its pivot were (0.5, 0.5).
    l.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    // Moves the centre origin to the bottom-left corner: on an 800 by 600 canvas, local (-400,
    // -300) maps to (0, 0).
    l.toCanvas = Affine2::translation(size * 0.5f);
    return l;
}

namespace {

// The z angle of a rotation, read off where it turns the x axis; exactly 0 for no rotation so
// unrotated layouts stay exact.
float zAngle(const Transform& t) {
    const Quat q = t.localRotation();
    if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
    const Vec3 r = q * Vec3::right();
    return std::atan2(r.y, r.x) * kRad2Deg;
}

}  // namespace

ElementLayout childLayout(const ElementLayout& parent, const GameObject& child) {
    const RectTransform* rt = child.getComponent<RectTransform>();
    // These defaults make an object without a RectTransform fill its parent's rect, with its pivot
    // in the middle.
    const Vec2 anchorMin = rt ? rt->anchorMin : Vec2{0, 0};
    const Vec2 anchorMax = rt ? rt->anchorMax : Vec2{1, 1};
    const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    const Vec2 sizeDelta = rt ? rt->sizeDelta : Vec2{0, 0};
    const Transform& t = child.transform();
    const Vec3 p = t.localPosition();
    const Vec3 s = t.localScale();

    const Vec2 aMin = parent.rect.pointAt(anchorMin);
    const Vec2 aMax = parent.rect.pointAt(anchorMax);
    // Under a parent 200 wide, anchors 0 and 1 with a sizeDelta of -20 give a width of 180; equal
    // anchors leave just the sizeDelta.
    const Vec2 size = (aMax - aMin) + sizeDelta;
    // The pivot sits at its own fraction of the anchored span, then shifts by the local position.
    const Vec2 position = aMin + Vec2::scale(aMax - aMin, pivot) + Vec2{p.x, p.y};

    // Copying the parent carries over the canvas, scale and screen height; the map and rect are
    // replaced below.
    ElementLayout l = parent;
    // Points are scaled first, then rotated, then moved. Since the local origin is the pivot,
    // scaling and turning leave the pivot in place; another order would displace it.
    Affine2 local = Affine2::translation(position);
    if (const float angle = zAngle(t); angle != 0) local = local * Affine2::rotation(angle);
    if (s.x != 1 || s.y != 1) local = local * Affine2::scaling({s.x, s.y});
    l.toCanvas = parent.toCanvas * local;
    // Holds the unscaled size, as local scale is already in toCanvas; including it here would
    // apply it twice.
    l.rect = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    return l;
}

ElementLayout layoutOf(const GameObject& object) {
    Canvas* canvas = rootCanvasOf(object);
    if (!canvas || !canvas->isActiveAndEnabled() || !object.activeInHierarchy()) return {};
    std::vector<const GameObject*> chain;
    // Ends at the canvas's object, which is the object itself or an ancestor because rootCanvasOf
    // climbed the same parents. For the canvas's own object the chain is empty.
    for (const GameObject* o = &object; o != &canvas->gameObject(); o = o->parentObject()) chain.push_back(o);
    ElementLayout l = canvasLayout(*canvas);
    // The chain was gathered from the bottom up, so it is read backwards to lay out parents first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) l = childLayout(l, **it);
    return l;
}

}  // namespace platform

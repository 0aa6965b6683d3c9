#pragma once
// What the UI system calls on components: pointer events (PointerTarget), layout passes
// (LayoutController) and the per-frame input feed of the on-screen controls (InputFeeder).
// Components mix these in beside Component.

#include "platform/core/vec2.h"

namespace platform {

class UISystem;

struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       // screen pixels
    Vec2 pressPosition;  // where the pointer went down
    Vec2 delta;          // movement since the previous event of this pointer
};

// Events of one pointer go to the element it pressed, whatever it moves over afterwards.
// The press goes to the innermost object (from the hit graphic up to its canvas) with a
// component that accepts presses; drags to the innermost that accepts drags. When they differ,
// the drag starts once the pointer has moved UISystem::kDragThreshold pixels, and the press is
// cancelled then (a list scrolls instead of clicking the button the finger started on).
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual bool acceptsPress() const { return false; }
    virtual bool acceptsDrag() const { return false; }
    virtual void pointerDown(const PointerEvent& e) {}
    // `over`: released over this same target.
    virtual void pointerUp(const PointerEvent& e, bool over) {}
    // The pressing pointer moved onto or off this target.
    virtual void pointerOver(int pointerId, bool over) {}
    // The press was taken over by a drag elsewhere; no pointerUp follows.
    virtual void pointerCancel(int pointerId) {}
    virtual void beginDrag(const PointerEvent& e) {}
    virtual void drag(const PointerEvent& e) {}
    virtual void endDrag(const PointerEvent& e) {}
    // The mouse (pointer 0, not pressed) came over or left it.
    virtual void hoverChanged(bool hovered) {}
};

// Runs before pointers are routed each frame and before the draw list is built, parents
// before children. Phase 0 places and sizes (safe areas, grids); phase 1 reads the result
// (scroll clamping, slider parts, transition colours).
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void applyLayout(int phase) = 0;
};

// Called every frame after pointers are routed, while enabled (register with
// UISystem::addFeeder in onEnable).
class InputFeeder {
public:
    virtual ~InputFeeder() = default;
    virtual void feedInput(UISystem& ui, float unscaledDeltaTime) = 0;
};

}  // namespace platform

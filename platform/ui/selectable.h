#pragma once
// Selectable: the base of controls a pointer presses (buttons, sliders, the hold buttons). It
// tints its target graphic by state: normal, highlighted (the mouse over it), pressed (a
// pointer holds it and is over it) and disabled (not interactable). A control that is not
// interactable still takes the presses that land on it, and does nothing with them.
//
// Button: clicks when a pointer that pressed it is released over it; onClick runs its scene
// bindings, then the listeners added at run time.

#include <vector>

#include "platform/core/callback_list.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_target.h"

namespace platform {

class Selectable : public Component, public PointerTarget, public LayoutController {
public:
    static void describe(TypeBuilder<Selectable>& t);

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // null: the first graphic on the same object
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    enum class State { Normal, Highlighted, Pressed, Disabled };
    State state() const;
    // Some pointer holds it down (over it or not).
    bool isPressed() const { return !presses_.empty(); }
    Graphic* graphic() const;

    bool acceptsPress() const override { return true; }
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override;
    void pointerOver(int pointerId, bool over) override;
    void pointerCancel(int pointerId) override;
    void hoverChanged(bool hovered) override;
    void applyLayout(int phase) override;
    void onEnable() override;
    void onDisable() override;

protected:
    // Looks pressed: by default while a pressing pointer is over it.
    virtual bool looksPressed() const;
    // Forgets a pointer's press; true when that pointer was pressing it.
    bool endPress(int pointerId);
    void refreshTint();

    struct Press {
        int pointer;
        bool over;
    };
    std::vector<Press> presses_;
    bool hovered_ = false;
};

class Button : public Selectable {
public:
    static void describe(TypeBuilder<Button>& t);

    CallbackList onClick;

    // What a click does: runs onClick, when the button is interactable and active.
    void click();
    void pointerUp(const PointerEvent& e, bool over) override;
};

}  // namespace platform

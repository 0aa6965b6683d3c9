/*
 * Keeps one entry for each pointer holding the control and derives the state, and from it the
 * tint, from those entries, the hover flag and interactable. A press adds an entry, moving on or
 * off updates it, and a release or cancel removes it through endPress. Button builds its click on
 * that: a release counts only if its press was still recorded.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

namespace platform {

// The order sets the priority: disabled hides pressed, and pressed hides highlighted.
Selectable::State Selectable::state() const {
    if (!interactable) return State::Disabled;
    if (looksPressed()) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().getComponent<Graphic>();
}

bool Selectable::looksPressed() const {
    // One pointer over the control is enough. A pointer held but moved off does not count here,
    // though isPressed() still reports it.
    return std::any_of(presses_.begin(), presses_.end(), [](const Press& p) { return p.over; });
}

void Selectable::refreshTint() {
    Graphic* g = graphic();
    if (!g) return;
    switch (state()) {
        case State::Normal: g->setTint(normalColor); break;
        case State::Highlighted: g->setTint(highlightedColor); break;
        case State::Pressed: g->setTint(pressedColor); break;
        case State::Disabled: g->setTint(disabledColor); break;
    }
}

bool Selectable::endPress(int pointerId) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer == pointerId; });
    if (it == presses_.end()) return false;
    presses_.erase(it);
    refreshTint();
    return true;
}

void Selectable::pointerDown(const PointerEvent& e) {
    if (!interactable) return;
    // Drops an entry left from an earlier press of the same pointer, so a pointer has at most one.
    endPress(e.pointerId);
    presses_.push_back({e.pointerId, true});
    refreshTint();
}

void Selectable::pointerUp(const PointerEvent& e, bool) { endPress(e.pointerId); }

void Selectable::pointerOver(int pointerId, bool over) {
    for (Press& p : presses_)
        if (p.pointer == pointerId) p.over = over;
    refreshTint();
}

void Selectable::pointerCancel(int pointerId) { endPress(pointerId); }

void Selectable::hoverChanged(bool hovered) {
    hovered_ = hovered;
    refreshTint();
}

void Selectable::applyLayout(int phase) {
    if (phase != 1) return;
    // Made non-interactable while held: the press is over.
    if (!interactable) presses_.clear();
    // Repeated in each phase 1 because the colours and interactable are public fields that can
    // change without any event.
    refreshTint();
}

void Selectable::onEnable() { refreshTint(); }

// Forgetting the presses means that a pointer released after the control is enabled again finds no
// entry and cannot click.
void Selectable::onDisable() {
    presses_.clear();
    hovered_ = false;
    if (Graphic* g = graphic()) g->setTint(Color::white());
}

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.invoke();
}

void Button::pointerUp(const PointerEvent& e, bool over) {
    // endPress must come first: with the test of over in front, a release elsewhere would leave
    // the entry behind and the button would stay pressed.
    if (endPress(e.pointerId) && over) click();
}

void Selectable::describe(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("highlightedColor", &Selectable::highlightedColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .property<bool>("pressed", [](const Selectable& s) { return s.isPressed(); });
}

void Button::describe(TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick);
}

}  // namespace platform

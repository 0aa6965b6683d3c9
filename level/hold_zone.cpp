/*
 * Null-tolerant helpers for the fill zones: writing to a missing image does nothing and reading
 * one gives 0.
 */
#include "level/hold_zone.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/graphic.h"

namespace hold_zone {

void setFill(platform::Image* image, float value) {
    if (image) image->fillAmount = value;
}

float fill(const platform::Image* image) { return image ? static_cast<float>(image->fillAmount) : 0.0f; }

void show(platform::Object* image, bool active) {
    // An image is switched through its owning game object. A null pointer fails both casts and is
    // ignored.
    if (auto* c = dynamic_cast<platform::Component*>(image)) c->gameObject().setActive(active);
    else if (auto* o = dynamic_cast<platform::GameObject*>(image)) o->setActive(active);
}

void showMarker(platform::GameObject& zone, bool active) {
    const auto& children = zone.transform().children();
    if (!children.empty()) children.front()->gameObject().setActive(active);
}

}  // namespace hold_zone

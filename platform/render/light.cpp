/*
 * Keeps enabled lights listed in their world's registry and picks the brightest from that list.
 * onEnable and onDisable add and remove the light, and main() scans the list afresh on each call,
 * so a change of colour or intensity counts at the next call.
 */
#include "platform/render/light.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/render/render_registry.h"

namespace platform {

Vec3 Light::direction() const { return transform().forward().normalized(); }

Light* Light::main(const World& world) {
    Light* best = nullptr;
    // Starts below zero so that a light of intensity 0 can still be chosen over null.
    float bestPower = -1;
    for (Light* l : RenderRegistry::of(world).lights.live()) {
        if (!l->isActiveAndEnabled()) continue;
        // Perceived brightness: white at intensity 2 gives 2 * (0.3 + 0.59 + 0.11) = 2, pure blue
        // at intensity 2 only 0.22.
        const float power = l->intensity * (0.3f * l->color.r + 0.59f * l->color.g + 0.11f * l->color.b);
        if (power > bestPower) best = l, bestPower = power;
    }
    return best;
}

void Light::onEnable() { RenderRegistry::of(world()).lights.add(this); }
void Light::onDisable() { RenderRegistry::of(world()).lights.remove(this); }

void Light::describe(TypeBuilder<Light>& t) {
    t.field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength);
}

}  // namespace platform

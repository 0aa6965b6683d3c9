/*
 * Holds a scene's fog, ambient light and sky, and finds the settings in charge of a world. Enabled
 * settings join the world's RenderRegistry list and leave it when disabled; active() walks that
 * list in order. applySkyPreset() overwrites the fields that the renderer later reads, and
 * visibleDistance() turns the fog fields into metres.
 */
#include "platform/render/render_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/render/render_registry.h"

namespace platform {

// The lookup comes first, so an unknown name leaves every field as it was. A preset changes the
// fog's colour but neither switches fog on nor moves its distances.
bool RenderSettings::applySkyPreset(const std::string& preset) {
    SkyMaterial* sky = skyPreset(preset);
    if (!sky) return false;
    skybox = sky;
    fogColor = sky->fogColor;
    ambientColor = sky->ambientColor;
    return true;
}

float RenderSettings::visibleDistance() const {
    if (!fog) return std::numeric_limits<float>::infinity();
    if (fogMode == FogMode::Linear) return std::max(fogEnd, fogStart + 1e-3f);
    const float density = std::max(fogDensity, 1e-6f);
    // ln 255 is about 5.54, so the default density of 0.005 gives about 1108 m for Exponential
    // and, through the square root (2.35), about 471 m for ExponentialSquared.
    const float depth = std::log(255.0f);  // exp(-depth) = 1/255
    return fogMode == FogMode::Exponential ? depth / density : std::sqrt(depth) / density;
}

RenderSettings* RenderSettings::active(const World& world) {
    for (RenderSettings* s : RenderRegistry::of(world).settings.live())
        if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

void RenderSettings::onEnable() { RenderRegistry::of(world()).settings.add(this); }
void RenderSettings::onDisable() { RenderRegistry::of(world()).settings.remove(this); }

void RenderSettings::describe(TypeBuilder<RenderSettings>& t) {
    t.field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogMode", &RenderSettings::fogMode)
        .field("fogStart", &RenderSettings::fogStart)
        .field("fogEnd", &RenderSettings::fogEnd)
        .field("fogDensity", &RenderSettings::fogDensity)
        .field("ambientColor", &RenderSettings::ambientColor)
        .field("skybox", &RenderSettings::skybox)
        .field("shadowDistance", &RenderSettings::shadowDistance)
        .op("ApplySkyPreset", &RenderSettings::applySkyPreset);
}

void Skybox::describe(TypeBuilder<Skybox>& t) {
    t.field("material", &Skybox::material);
}

}  // namespace platform

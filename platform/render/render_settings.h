#pragma once
// RenderSettings: a scene's look: fog, the ambient light and the sky. The first enabled one in
// the world is in charge; without one the defaults below apply (no fog, the clear-day sky).
//
// Fog blends surfaces towards `fogColor` with distance from the camera: linearly from
// `fogStart` to `fogEnd` metres, or by exp(-density * d) / exp(-(density * d)^2). The sky is
// not fogged. Shadows cover `shadowDistance` metres in front of the camera.
//
// Skybox: gives its camera a sky of its own instead of the settings' one.

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/render/sky.h"

namespace platform {

class World;

CC_ENUM(FogMode, Linear, Exponential, ExponentialSquared)

class RenderSettings : public Component {
public:
    static void describe(TypeBuilder<RenderSettings>& t);

    bool fog = false;
    Color fogColor{0.72f, 0.8f, 0.9f, 1};
    FogMode fogMode = FogMode::Linear;
    float fogStart = 60;
    float fogEnd = 450;
    float fogDensity = 0.005f;
    Color ambientColor{0.36f, 0.4f, 0.48f, 1};
    Ref<SkyMaterial> skybox;  // null: the clear-day preset
    float shadowDistance = 80;

    // Sets the sky to a preset with its suggested fog and ambient colours; false for an
    // unknown name.
    bool applySkyPreset(const std::string& preset);

    // How far surfaces stay visible through the fog: fogEnd for linear fog, else the distance
    // where the fog leaves less than 1/255 of them; infinity with fog off.
    float visibleDistance() const;

    // The first enabled settings of the world, or null.
    static RenderSettings* active(const World& world);

    void onEnable() override;
    void onDisable() override;
};

class Skybox : public Component {
public:
    static void describe(TypeBuilder<Skybox>& t);

    Ref<SkyMaterial> material;
};

}  // namespace platform

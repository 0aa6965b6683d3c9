#pragma once
// Light: a directional light shining along its object's +Z, like the sun. The render system
// lights the scene with one main light (the brightest enabled one) plus the ambient colour of
// RenderSettings; with `shadows` on (and a quality level above 0) it casts shadows, darkening
// shadowed surfaces by `shadowStrength` (0 none, 1 only ambient left).

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"

namespace platform {

class World;

class Light : public Component {
public:
    static void describe(TypeBuilder<Light>& t);

    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 0.8f;

    // The way the light travels (unit).
    Vec3 direction() const;
    // The brightest enabled light (the first enabled on ties), or null.
    static Light* main(const World& world);

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform

#pragma once
// EnvironmentLook: the season an environment group gives the shared world: the sun's colour,
// intensity and angle, the terrain's ground textures and tint, and the colours of shared
// materials (the vegetation's foliage, the crops).
//
// Like RenderSettings, the first enabled look is in charge: one enabled later (the first
// environment, which a level completion switches on beside the one shown) changes nothing;
// when the one in charge is disabled the next in enable order takes over. What a look changes
// on shared assets (the terrain data's layers, material colours) is put back once no look is in
// charge, so nothing carries over into the next scene load.

#include <vector>

#include "platform/core/bounded_list.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/once_log.h"
#include "platform/core/ref.h"
#include "platform/core/terrain_data.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec2.h"
#include "platform/core/vec3.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/terrain.h"
#include "platform/render/texture.h"

class EnvironmentLook : public platform::Component {
public:
    static void describe(platform::TypeBuilder<EnvironmentLook>& t);

    platform::Ref<platform::Light> sun;
    platform::Color sunColor{1, 0.95f, 0.85f, 1};
    float sunIntensity = 1;
    platform::Vec3 sunRotation{50, -35, 0};  // the sun object's Euler angles
    platform::Ref<platform::Terrain> terrain;
    platform::Ref<platform::Material> groundMaterial;  // the terrain's tint (its material slot 0)
    // Ground, dirt, rock, sand: the layers the terrain's weights blend.
    platform::BoundedList<platform::Ref<platform::Texture>, platform::TerrainData::kMaxLayers> groundLayers;
    platform::Vec2 layerTile{16, 16};
    std::vector<platform::Ref<platform::Material>> tintMaterials;
    std::vector<platform::Color> tints;  // parallel to tintMaterials

    // The look in charge, or null.
    static EnvironmentLook* inCharge();

    void onEnable() override;
    void onDisable() override;
    ~EnvironmentLook() override;

private:
    void leave();
    void apply();
    static void restoreShared();
    static void handOver(EnvironmentLook* before);

    platform::OnceLog log_;
};

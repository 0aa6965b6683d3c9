/*
 * Keeps a list of enabled looks whose front entry is the one applied. Enabling, disabling and
 * destroying a look all change that list and then call handOver, which acts only if the front
 * entry changed: it restores the shared assets first and then applies the new look. apply()
 * records each asset's original value before overwriting it, and restoreShared() writes those
 * values back and forgets them.
 */
#include "scenery/environment_look.h"

#include <algorithm>
#include <map>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"

namespace {

// Enabled looks in enable order (one main thread, like the engine's own registries).
std::vector<EnvironmentLook*>& enabledLooks() {
    // Built on first use, so it exists however early a look is enabled.
    static std::vector<EnvironmentLook*> list;
    return list;
}

// What the look in charge changed on assets that outlive the scene, as it was before.
struct SharedOriginals {
    std::map<platform::TerrainData*, std::vector<platform::TerrainLayer>> layers;
    std::map<platform::Material*, platform::Color> colours;
};
SharedOriginals& originals() {
    static SharedOriginals saved;
    return saved;
}

}  // namespace

EnvironmentLook* EnvironmentLook::inCharge() { return enabledLooks().empty() ? nullptr : enabledLooks().front(); }

void EnvironmentLook::onEnable() {
    // Read before the list changes, because handOver compares the old front with the new one.
    EnvironmentLook* before = inCharge();
    // The search keeps a look from being listed twice; leave() erases only one entry.
    if (std::find(enabledLooks().begin(), enabledLooks().end(), this) == enabledLooks().end()) enabledLooks().push_back(this);
    handOver(before);
}

void EnvironmentLook::onDisable() { leave(); }

// Covers a look destroyed while still listed; after onDisable this call finds nothing and returns.
EnvironmentLook::~EnvironmentLook() { leave(); }

void EnvironmentLook::leave() {
    auto& list = enabledLooks();
    const auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    EnvironmentLook* before = inCharge();
    list.erase(it);
    handOver(before);
}

// With A and B enabled in that order, disabling B changes nothing. Disabling A restores the assets
// and applies B, and disabling B after that only restores them. `before` is compared but never
// dereferenced.
void EnvironmentLook::handOver(EnvironmentLook* before) {
    EnvironmentLook* now = inCharge();
    if (now == before) return;
    // Must come before apply(), or the next look would record the previous look's values as the
    // originals.
    restoreShared();
    if (now) now->apply();
}

void EnvironmentLook::restoreShared() {
    SharedOriginals& saved = originals();
    for (auto& [data, layers] : saved.layers) data->setLayers(std::move(layers));
    for (auto& [material, colour] : saved.colours) material->color = colour;
    // Emptied so that the next apply() records afresh; the saved layers have been moved out by
    // now.
    saved = {};
}

void EnvironmentLook::apply() {
    const std::string who = "EnvironmentLook on '" + gameObject().path() + "'";
    // The sun's values are written directly and not recorded, so restoreShared() does not bring
    // them back.
    if (platform::Light* light = sun.get()) {
        light->color = sunColor;
        light->intensity = sunIntensity;
        light->transform().setEulerAngles(sunRotation);
    } else {
        log_.error("sun", who, "sun is not set (no Light): the sun keeps its colour and angle");
    }
    if (platform::Terrain* ground = terrain.get()) {
        if (groundMaterial) {
            // Slot 0 has to exist before it is assigned.
            if (ground->materials.empty()) ground->materials.resize(1);
            ground->materials[0] = groundMaterial;
        }
        // An empty groundLayers keeps the terrain's own layers.
        if (platform::TerrainData* data = ground->terrainData.get(); data && !groundLayers.empty()) {
            originals().layers.emplace(data, data->layers());
            std::vector<platform::TerrainLayer> layers;
            for (const auto& texture : groundLayers) {
                platform::TerrainLayer layer;
                layer.texture = texture;
                layer.tileSize = layerTile;
                layers.push_back(layer);
            }
            data->setLayers(std::move(layers));
        }
    } else {
        log_.error("terrain", who, "terrain is not set (no Terrain): the ground keeps its layers");
    }
    if (tints.size() != tintMaterials.size())
        log_.error("tints", who, "tints has " + std::to_string(tints.size()) + " colours for " +
                                     std::to_string(tintMaterials.size()) + " tintMaterials: the extra ones are skipped");
    // Stops at the shorter list: three tints for two materials colour just those two.
    for (size_t k = 0; k < std::min(tints.size(), tintMaterials.size()); ++k) {
        platform::Material* m = tintMaterials[k].get();
        if (!m) {
            log_.error("tintMaterials" + std::to_string(k), who, "tintMaterials[" + std::to_string(k) + "] is not set");
            continue;
        }
        // emplace keeps the first entry, so a material listed twice is still restored to its
        // colour from before the first tint.
        originals().colours.emplace(m, m->color);
        m->color = tints[k];
    }
}

void EnvironmentLook::describe(platform::TypeBuilder<EnvironmentLook>& t) {
    t.field("sun", &EnvironmentLook::sun)
        .field("sunColor", &EnvironmentLook::sunColor)
        .field("sunIntensity", &EnvironmentLook::sunIntensity)
        .field("sunRotation", &EnvironmentLook::sunRotation)
        .field("terrain", &EnvironmentLook::terrain)
        .field("groundMaterial", &EnvironmentLook::groundMaterial)
        .field("groundLayers", &EnvironmentLook::groundLayers)
        .field("layerTile", &EnvironmentLook::layerTile)
        .field("tintMaterials", &EnvironmentLook::tintMaterials)
        .field("tints", &EnvironmentLook::tints);
}

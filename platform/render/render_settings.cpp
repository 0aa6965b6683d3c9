#include "platform/render/render_settings.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/render_registry.h"

namespace platform {

bool RenderSettings::applySkyPreset(const std::string& preset) {
    SkyMaterial* sky = skyPreset(preset);
    if (!sky) return false;
    skybox = sky;
    fogColor = sky->fogColor;
    ambientColor = sky->ambientColor;
    return true;
}

RenderSettings* RenderSettings::active(const World& world) {
    for (RenderSettings* s : RenderRegistry::of(world).settings.live())
        if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

void RenderSettings::onEnable() { RenderRegistry::of(world()).settings.add(this); }
void RenderSettings::onDisable() { RenderRegistry::of(world()).settings.remove(this); }

}  // namespace platform

#include "scenery/show_water.h"

#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"

namespace {

// The level controller and the vehicle's trigger router are reached by their registered names
// and fields, as the game design names them, so scenery needs no level or vehicle headers.
platform::Object* fieldObject(const platform::TypeInfo& type, const platform::Object* owner, std::string_view name) {
    const platform::FieldInfo* field = type.findField(name);
    if (!field || field->isStatic != (owner == nullptr)) return nullptr;
    return field->get(owner).asObject();
}

platform::Component* componentOfType(platform::GameObject& object, const platform::TypeInfo& type) {
    for (const auto& c : object.components())
        if (c->typeInfo() && c->typeInfo()->isA(type) && !c->isDestroyed()) return c.get();
    return nullptr;
}

void showPlayerWater(bool shown) {
    if (platform::GameObject* water = ShowWater::playerWater()) water->setActive(shown);
}

}  // namespace

platform::GameObject* ShowWater::playerWater() {
    const platform::TypeInfo* levelType = platform::registry().find("LevelManger");
    const platform::TypeInfo* routerType = platform::registry().find("TriggerObject");
    if (!levelType || !routerType) return nullptr;
    platform::Object* level = fieldObject(*levelType, nullptr, "instance");
    if (!level) return nullptr;
    auto* vehicle = dynamic_cast<platform::GameObject*>(fieldObject(*levelType, level, "selectPlayer"));
    if (!vehicle) return nullptr;
    platform::Component* router = componentOfType(*vehicle, *routerType);
    if (!router) return nullptr;
    return dynamic_cast<platform::GameObject*>(fieldObject(*routerType, router, "water"));
}

void ShowWater::onEnable() { showPlayerWater(true); }

void ShowWater::onDisable() { showPlayerWater(false); }

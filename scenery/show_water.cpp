#include "scenery/show_water.h"

#include "platform/core/game_object.h"

namespace {

platform::GameObject* objectOf(const std::optional<platform::Value>& v) {
    return v && v->kind() == platform::Value::Kind::Object ? dynamic_cast<platform::GameObject*>(v->asObject())
                                                            : nullptr;
}

void showPlayerWater(bool shown) {
    if (platform::GameObject* water = ShowWater::playerWater()) water->setActive(shown);
}

}  // namespace

platform::GameObject* ShowWater::playerWater() {
    const auto& [selectPlayer, routerWater] = kNamedCalls;
    platform::GameObject* vehicle = objectOf(selectPlayer.run());
    if (!vehicle) return nullptr;
    return objectOf(routerWater.run({}, vehicle));
}

void ShowWater::onEnable() { showPlayerWater(true); }

void ShowWater::onDisable() { showPlayerWater(false); }

/*
 * Both hooks walk from the level controller to its selected vehicle, that vehicle's trigger router
 * and its water object on every call. Nothing is cached, and a null at any step makes the call do
 * nothing.
 */
#include "scenery/show_water.h"

#include "level/level_manger.h"
#include "level/trigger_object.h"
#include "platform/core/game_object.h"

namespace {

void showPlayerWater(bool shown) {
    if (platform::GameObject* water = ShowWater::playerWater()) water->setActive(shown);
}

}  // namespace

platform::GameObject* ShowWater::playerWater() {
    LevelManger* level = LevelManger::instance.get();
    platform::GameObject* vehicle = level ? level->selectPlayer.get() : nullptr;
    TriggerObject* router = vehicle ? vehicle->getComponent<TriggerObject>() : nullptr;
    return router ? router->water.get() : nullptr;
}

void ShowWater::onEnable() { showPlayerWater(true); }

void ShowWater::onDisable() { showPlayerWater(false); }

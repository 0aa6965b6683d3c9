#include "menu/scene_switch_zel.h"

#include "platform/scene/scene_manager.h"

void SceneSwitch_Zel::start() { invoke("Switch", static_cast<float>(time)); }

void SceneSwitch_Zel::Switch() {
    if (auto* scenes = platform::SceneManager::current()) scenes->loadScene(1);
}

/*
 * Schedules Switch by name with `time` as the delay, then loads scene 1 if there is a current
 * scene manager.
 */
#include "menu/scene_switch_zel.h"

#include "platform/core/type_builder.h"
#include "platform/scene/scene_manager.h"

void SceneSwitch_Zel::start() { invoke("Switch", static_cast<float>(time)); }

void SceneSwitch_Zel::Switch() {
    if (auto* scenes = platform::SceneManager::current()) scenes->loadScene(1);
}

void SceneSwitch_Zel::describe(platform::TypeBuilder<SceneSwitch_Zel>& t) {
    t.field("time", &SceneSwitch_Zel::time)
        .op("Switch", &SceneSwitch_Zel::Switch);
}

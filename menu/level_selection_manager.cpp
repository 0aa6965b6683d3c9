/*
 * Stores the chosen level and loads the gameplay scene as two separate operations, so
 * SetLevelValue has to run before LoadGamePlay; otherwise the load is requested while the previous
 * level is still stored.
 */
#include "menu/level_selection_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/scene/scene_manager.h"
#include "progress/prefs_manager.h"

namespace {

constexpr int kGamePlayScene = 2;

}  // namespace

void LevelSelectionManager::SetLevelValue(int lValue) { PrefsManager::SetCurrentLevel(lValue); }

void LevelSelectionManager::LoadGamePlay() {
    // Without a scene manager the stored level stays and the menu remains.
    if (auto* scenes = platform::SceneManager::current())
        scenes->loadScene(kGamePlayScene);
    else
        platform::log::error("LevelSelectionManager on '" + gameObject().path() +
                             "': no scene manager; the level does not start");
}

void LevelSelectionManager::describe(platform::TypeBuilder<LevelSelectionManager>& t) {
    t.op("SetLevelValue", &LevelSelectionManager::SetLevelValue).op("LoadGamePlay", &LevelSelectionManager::LoadGamePlay);
}

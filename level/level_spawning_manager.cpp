/*
 * Turns the stored level number into a list index and instantiates the template found there.
 */
#include "level/level_spawning_manager.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "progress/prefs_manager.h"

void LevelSpawningManager::start() {
    int level = PrefsManager::GetCurrentLevel();
    // A number of 20 or more is also written back as 1, whereas zero or a negative number leaves
    // the stored value alone.
    if (level >= 20) {
        level = 1;
        PrefsManager::SetCurrentLevel(level);
    } else if (level <= 0) {
        platform::log::error("LevelSpawningManager: stored level " + std::to_string(level) +
                             " is not a level number; playing level 1");
        level = 1;
    }
    // Level 1 reads entry 0 and level 19 entry 18. A list that is too short and an empty entry
    // both give null here, so nothing is spawned.
    const size_t index = static_cast<size_t>(level - 1);
    LevelData* levelTemplate = index < levels.size() ? levels[index].get() : nullptr;
    if (!levelTemplate) {
        platform::log::error("LevelSpawningManager: level " + std::to_string(level) + " has no template in levels (" +
                             std::to_string(levels.size()) + " entries)");
        return;
    }
    world().instantiate(levelTemplate->gameObject());
}

void LevelSpawningManager::describe(platform::TypeBuilder<LevelSpawningManager>& t) {
    t.field("levels", &LevelSpawningManager::levels);
}

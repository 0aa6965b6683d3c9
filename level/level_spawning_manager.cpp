#include "level/level_spawning_manager.h"

#include "platform/core/type_builder.h"

void LevelSpawningManager::start() {}

void LevelSpawningManager::describe(platform::TypeBuilder<LevelSpawningManager>& t) {
    t.field("levels", &LevelSpawningManager::levels);
}

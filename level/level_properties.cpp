/*
 * Binds the five level settings to the names under which the type builder exposes them, each
 * string spelled exactly like its member.
 */
#include "level/level_properties.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

void LevelProperties::describe(platform::TypeBuilder<LevelProperties>& t) {
    t.field("playerposition", &LevelProperties::playerposition)
        .field("isTrailor", &LevelProperties::isTrailor)
        .field("CurrentLevelEnv", &LevelProperties::CurrentLevelEnv)
        .field("Reward", &LevelProperties::Reward)
        .field("statment", &LevelProperties::statment);
}

/*
 * Registers the component type with no fields or operations.
 */
#include "level/level_data.h"

#include "platform/core/type_builder.h"

void LevelData::describe(platform::TypeBuilder<LevelData>&) {}

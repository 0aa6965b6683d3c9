/*
 * Exposes the two pacing figures to the type builder under their member names.
 */
#include "level/level_reference.h"

#include "platform/core/type_builder.h"

void LevelReference::describe(platform::TypeBuilder<LevelReference>& t) {
    t.field("referenceTime", &LevelReference::referenceTime).field("routeLength", &LevelReference::routeLength);
}

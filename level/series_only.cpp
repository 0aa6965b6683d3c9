/*
 * Switches its own object off on enabling whenever the current level mode differs from the
 * `series` field.
 */
#include "level/series_only.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "progress/prefs_manager.h"

void SeriesOnly::onEnable() {
    if (PrefsManager::GetLevelMode() != series) gameObject().setActive(false);
}

void SeriesOnly::describe(platform::TypeBuilder<SeriesOnly>& t) { t.field("series", &SeriesOnly::series); }

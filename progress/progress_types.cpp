/*
 * Registers PrefsManager as a static type, unless beginModule("progress") returns false.
 */
#include "progress/progress_types.h"

#include "platform/core/type_registry.h"
#include "progress/prefs_manager.h"

void registerProgressTypes(platform::TypeRegistry& r) {
    if (!r.beginModule("progress")) return;
    r.staticType<PrefsManager>("PrefsManager");
}

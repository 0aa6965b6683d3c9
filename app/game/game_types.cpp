#include "app/game/game_types.h"

#include <mutex>

#include "platform/core/type_registry.h"
#include "platform/packages/minimap/minimap.h"
#include "progress/progress_types.h"

void registerGameTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::TypeRegistry& r = platform::registry();
        platform::registerCoreTypes(r);
        platform::registerMinimapTypes(r);
        registerProgressTypes(r);
    });
}

#include "app/game/game_types.h"

#include <mutex>

#include "platform/animation/animation_types.h"
#include "platform/audio/audio_types.h"
#include "platform/core/type_registry.h"
#include "platform/packages/drive/drive_types.h"
#include "platform/packages/minimap/minimap.h"
#include "platform/packages/path/path_types.h"
#include "platform/packages/tween/tween_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/render_types.h"
#include "platform/ui/ui_types.h"
#include "progress/progress_types.h"

void registerGameTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::TypeRegistry& r = platform::registry();
        platform::registerCoreTypes(r);
        platform::registerMinimapTypes(r);
        platform::registerAudioTypes(r);
        platform::registerAnimationTypes(r);
        platform::registerRenderTypes(r);
        platform::registerTweenTypes(r);
        platform::registerPathTypes(r);
        platform::registerPhysicsTypes(r);
        platform::registerDriveTypes(r);
        platform::registerUiTypes(r);
        registerProgressTypes(r);
    });
}

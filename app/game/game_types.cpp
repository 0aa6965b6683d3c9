#include "app/game/game_types.h"

#include "platform/animation/animation_types.h"
#include "platform/audio/audio_types.h"
#include "platform/core/type_registry.h"
#include "platform/packages/daily/daily_rewards.h"
#include "platform/packages/drive/drive_types.h"
#include "platform/packages/drive/mobile_controls.h"
#include "platform/packages/joystick/joystick_types.h"
#include "platform/packages/minimap/minimap.h"
#include "platform/packages/sceneloader/scene_loader.h"
#include "platform/packages/path/path_types.h"
#include "platform/packages/tween/tween_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/render_types.h"
#include "platform/ui/ui_types.h"
#include "ads/ads_types.h"
#include "hud/hud_types.h"
#include "level/level_types.h"
#include "menu/menu_types.h"
#include "progress/prefs_manager.h"
#include "progress/progress_types.h"
#include "promo/promo_types.h"
#include "scenery/scenery_types.h"
#include "vehicle/vehicle_types.h"

void registerGameTypes() {
    platform::TypeRegistry& r = platform::registry();
    // Each module registers once per registry, so a test program that registered some of them
    // itself loses nothing.
    platform::registerCoreTypes(r);
    platform::registerMinimapTypes(r);
    platform::registerSceneLoaderTypes(r);
    platform::registerDailyTypes(r);
    platform::registerAudioTypes(r);
    platform::registerAnimationTypes(r);
    platform::registerRenderTypes(r);
    platform::registerTweenTypes(r);
    platform::registerPathTypes(r);
    platform::registerPhysicsTypes(r);
    platform::registerDriveTypes(r);
    platform::registerUiTypes(r);
    platform::registerJoystickTypes(r);
    registerProgressTypes(r);
    registerSceneryTypes(r);
    registerMenuTypes(r);
    registerAdsTypes(r);
    registerPromoTypes(r);
    registerLevelTypes(r);
    registerVehicleTypes(r);
    registerHudTypes(r);

    // The driving controls keep their scheme in the progress store; platform code cannot name
    // the store's keys, so the game hands it the accessors.
    platform::MobileControls::setSchemeSource([] { return PrefsManager::GetControlls(); });
    platform::MobileControls::setSchemeStore([](int scheme) { PrefsManager::SetControlls(scheme); });
}

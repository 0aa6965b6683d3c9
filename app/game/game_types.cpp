#include "app/game/game_types.h"

#include <mutex>

#include "platform/animation/animation_types.h"
#include "platform/audio/audio_types.h"
#include "platform/core/type_registry.h"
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
#include "menu/menu_types.h"
#include "progress/prefs_manager.h"
#include "progress/progress_types.h"
#include "scenery/scenery_types.h"

void registerGameTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        platform::TypeRegistry& r = platform::registry();
        // A test program may have registered some modules itself; each module is known by one
        // of its types and registered only when that one is missing.
        auto module = [&r](const char* knownBy, void (*registerModule)(platform::TypeRegistry&)) {
            if (!r.find(knownBy)) registerModule(r);
        };
        module("GameObject", platform::registerCoreTypes);
        module("Minimap", platform::registerMinimapTypes);
        module("SceneLoader", platform::registerSceneLoaderTypes);
        module("AudioSource", platform::registerAudioTypes);
        module("Animator", platform::registerAnimationTypes);
        module("Material", platform::registerRenderTypes);
        module("RotationTween", platform::registerTweenTypes);
        module("PathFollower", platform::registerPathTypes);
        module("Rigidbody", platform::registerPhysicsTypes);
        module("VehicleController", platform::registerDriveTypes);
        module("Canvas", platform::registerUiTypes);
        module("OnScreenJoystick", platform::registerJoystickTypes);
        module("PrefsManager", registerProgressTypes);
        module("Rotate", registerSceneryTypes);
        module("SoundManager", registerMenuTypes);
        module("AdNetwork_Zel", registerAdsTypes);

        // The driving controls keep their scheme in the progress store; platform code cannot
        // name the store's keys, so the game hands it the accessors.
        platform::MobileControls::setSchemeSource([] { return PrefsManager::GetControlls(); });
        platform::MobileControls::setSchemeStore([](int scheme) { PrefsManager::SetControlls(scheme); });
    });
}

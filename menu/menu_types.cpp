#include "menu/menu_types.h"

#include "menu/daily_rewards_interface.h"
#include "menu/dog_selection_manager.h"
#include "menu/filled_loading.h"
#include "menu/loading_script.h"
#include "menu/main_menu_manager.h"
#include "menu/off_all_sounds.h"
#include "menu/scene_switch_zel.h"
#include "menu/sound_manager.h"
#include "menu/sound_pause.h"
#include "menu/splash_manager.h"
#include "menu/store_script.h"
#include "platform/core/type_registry.h"

void registerMenuTypes(platform::TypeRegistry& r) {
    if (!r.beginModule("menu")) return;
    r.component<SplashManager>("SplashManager");
    r.component<SoundManager>("SoundManager");
    r.component<FilledLoading>("FilledLoading");
    r.component<LoadingScript>("LoadingScript");
    r.component<SceneSwitch_Zel>("SceneSwitch_Zel");
    r.component<OffAllSounds>("OffAllSounds");
    r.component<SoundPause>("SoundPause");
    r.component<MainMenuManager>("MainMenuManager");
    r.component<DogSelectionManager>("DogSelectionManager");
    r.component<StoreScript>("StoreScript");
    r.component<DailyRewardsInterface>("DailyRewardsInterface");
}


/*
 * Enters the menu's types into the type registry under one module named "menu". Each type is
 * listed with a string spelled exactly like its class, odd spellings such as LevelSelecionHandler
 * included, so a lookup by name has to use that same spelling. A new menu component needs its
 * header above and a line in the function below.
 */
#include "menu/achivements.h"
#include "menu/daily_rewards_interface.h"
#include "menu/dog_selection_manager.h"
#include "menu/filled.h"
#include "menu/filled_loading.h"
#include "menu/level_locking_check.h"
#include "menu/level_selecion_handler.h"
#include "menu/level_selection_manager.h"
#include "menu/loading_script.h"
#include "menu/main_menu_manager.h"
#include "menu/menu_types.h"
#include "menu/off_all_sounds.h"
#include "menu/rate_us_handler.h"
#include "menu/rate_us_prompt.h"
#include "menu/scene_switch_zel.h"
#include "menu/sound_manager.h"
#include "menu/sound_pause.h"
#include "menu/splash_manager.h"
#include "menu/store_script.h"
#include "menu/vehicle_stats.h"
#include "platform/core/type_registry.h"

void registerMenuTypes(platform::TypeRegistry& r) {
    // When the registry answers false, nothing below runs, so the list is entered whole or not at
    // all.
    if (!r.beginModule("menu")) return;
    r.component<SplashManager>("SplashManager");
    r.component<SoundManager>("SoundManager");
    r.component<FilledLoading>("FilledLoading");
    r.component<LoadingScript>("LoadingScript");
    r.component<SceneSwitch_Zel>("SceneSwitch_Zel");
    r.component<OffAllSounds>("OffAllSounds");
    r.component<SoundPause>("SoundPause");
    r.component<MainMenuManager>("MainMenuManager");
    r.component<RateUsHandler>("RateUsHandler");
    r.component<RateUsPrompt>("RateUsPrompt");
    // Registered as a record, unlike the other entries, which are components.
    r.record<Specification>("Specification");
    r.component<DogSelectionManager>("DogSelectionManager");
    r.component<filled>("filled");
    r.component<StoreScript>("StoreScript");
    r.component<DailyRewardsInterface>("DailyRewardsInterface");
    r.component<LevelSelecionHandler>("LevelSelecionHandler");
    r.component<LevelLockingCheck>("LevelLockingCheck");
    r.component<LevelSelectionManager>("LevelSelectionManager");
    r.component<Achivements>("Achivements");
}

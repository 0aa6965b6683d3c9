/*
 * Settles a finished level when its panel opens and sends the player onward. onEnable() stops the
 * clock, raises the unlock counter and picks the buttons. Each button handler then goes through
 * showLoading() and load(), which share LOADING: the first shows it, the second looks for the
 * scene loader beneath it. What the next scene needs is passed through PrefsManager and the static
 * oneTimeInstantiate, not through this object.
 */
#include "hud/level_complete_script.h"

#include "ads/ad_network_zel.h"
#include "level/counter_up.h"
#include "level/level_manger.h"
#include "level/level_spawning_manager.h"
#include "menu/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/packages/sceneloader/scene_loader.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"

bool LevelCompleteScript::oneTimeInstantiate = false;

void LevelCompleteScript::start() { oneTimeInstantiate = false; }

void LevelCompleteScript::onEnable() {
    LevelManger* level = LevelManger::instance.get();
    // A missing level and a level without a clock both give null here, so one error branch covers
    // the two.
    if (CounterUp* clock = level ? level->counterUp.get() : nullptr) {
        // Stopped before the time is read, so the text shows the final time.
        clock->stopTimer = true;
        if (timetocompleteLevel) timetocompleteLevel->text = clock->GetTime();
    } else {
        platform::log::error(platform::describeObject(this) +
                             ": no level clock (LevelManger.counterUp) to stop; no time shown");
    }

    // Only a level at the edge of what is unlocked opens the next one; replays unlock nothing.
    const int current = PrefsManager::GetCurrentLevel();
    const int series = PrefsManager::GetLevelMode();
    // Each series has its own counter, and a series other than 0 or 1 unlocks nothing. With the
    // counter at 7, finishing level 7 makes it 8, while replaying level 3 leaves it at 7. If the
    // panel is enabled again for level 7, 7 is below 8 and nothing more is added.
    if (series == 0 && current >= PrefsManager::GetLevelLocking())
        PrefsManager::SetLevelLocking(PrefsManager::GetLevelLocking() + 1);
    if (series == 1 && current >= PrefsManager::GetCityModeLevelLocking())
        PrefsManager::SetCityModeLevelLocking(PrefsManager::GetCityModeLevelLocking() + 1);

    // Only the buttons differ in free mode; the unlock above has already run for it too.
    if (PrefsManager::GetGameMode() == "free") {
        if (nextbutton) nextbutton->setActive(false);
        if (restartButton) restartButton->setActive(true);
    }
    AdNetwork_Zel::HideBanner();
}

void LevelCompleteScript::NextButtonEvent() {
    // Read once at the top, because both the choice of scene and the number stored at the end
    // depend on the level just finished.
    const int current = PrefsManager::GetCurrentLevel();
    showLoading();
    // The money count can leave the time scale at 0, and the scene loaded next should not begin
    // frozen.
    platform::Time::setTimeScale(1);
    gameObject().setActive(false);
    SoundManager::PlayClick();
    // The first matching case wins. From level 45 on it is the menu whatever the coins; after
    // level 4, 2001 coins lead to the menu and exactly 2000 to the next level.
    if (current >= 45) {
        load("MenuScene");
    } else if (PrefsManager::GetCoinsValue() > 2000 && current == 4) {
        // Rich enough after level 4: the menu opens the garage.
        load("MenuScene");
        PrefsManager::SetComeForSelection(1);
    } else {
        load("GamePlayOffroad");
    }
    // Runs for all three cases, so the level number advances even when the menu is loaded:
    // finishing level 4 with many coins stores 5 for when play resumes.
    PrefsManager::SetCurrentLevel(current + 1);
    PrefsManager::SetFirstTimeGame(1);
}

void LevelCompleteScript::ReplayButtonEvent() {
    showLoading();
    PrefsManager::SetCurrentLevel(PrefsManager::GetCurrentLevel());
    oneTimeInstantiate = true;
    gameObject().setActive(false);
    // The time scale stays as the count left it (0); the reloaded level sets its own.
    load("GamePlayOffroad");
    SoundManager::PlayClick();
    PrefsManager::SetFirstTimeGame(1);
}

// Unlike the next button, going home leaves the current level number as it is; the unlock made in
// onEnable() stands.
void LevelCompleteScript::RedirectHome() {
    AdNetwork_Zel::HideBanner();
    platform::Time::setTimeScale(1);
    PrefsManager::SetFirstTimeGame(1);
    if (starobj) world().destroy(starobj.get());
    showLoading();
    load("MenuScene");
    SoundManager::PlayClick();
}

void LevelCompleteScript::showLoading() const {
    if (LOADING)
        LOADING->setActive(true);
    else
        platform::log::error(platform::describeObject(this) + ": LOADING is not set");
}

// The callers show LOADING first and then come here. Without a loader the error is logged and the
// scene stays, but the caller still carries on with the steps after this call.
void LevelCompleteScript::load(const std::string& scene) const {
    platform::SceneLoader* loader = LOADING ? LOADING->getComponentInChildren<platform::SceneLoader>(true) : nullptr;
    if (!loader) {
        platform::log::error(platform::describeObject(this) + ": no SceneLoader under LOADING; cannot load '" +
                             scene + "'");
        return;
    }
    loader->LoadScene(scene);
}

void LevelCompleteScript::describe(platform::TypeBuilder<LevelCompleteScript>& t) {
    t.field("LEVEL_SPAWN_MANAGER", &LevelCompleteScript::LEVEL_SPAWN_MANAGER)
        .field("reward", &LevelCompleteScript::reward)
        .field("allcoin", &LevelCompleteScript::allcoin)
        .field("position", &LevelCompleteScript::position)
        .field("rewardtext", &LevelCompleteScript::rewardtext)
        .field("timetocompleteLevel", &LevelCompleteScript::timetocompleteLevel)
        .staticField("oneTimeInstantiate", &LevelCompleteScript::oneTimeInstantiate)
        .field("LOADING", &LevelCompleteScript::LOADING)
        .field("nextbutton", &LevelCompleteScript::nextbutton)
        .field("starobj", &LevelCompleteScript::starobj)
        .field("restartButton", &LevelCompleteScript::restartButton)
        .op("NextButtonEvent", &LevelCompleteScript::NextButtonEvent)
        .op("ReplayButtonEvent", &LevelCompleteScript::ReplayButtonEvent)
        .op("RedirectHome", &LevelCompleteScript::RedirectHome);
}

/*
 * Drives the level selection screen: picks free drive or one of two level series, stores the
 * choice and shows the matching list. onEnable restores the stored series, and ModeSelected stores
 * a new one before going through the same showSeries. Scene objects are switched through parts_,
 * which is given a field name with each of them for its reports.
 */
#include "menu/level_selecion_handler.h"

#include <string>

#include "menu/coin_balance.h"
#include "menu/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/packages/sceneloader/scene_loader.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"

void LevelSelecionHandler::onEnable() { showSeries(PrefsManager::GetLevelMode()); }

void LevelSelecionHandler::update() { parts_.setText(*this, coin1, "coin1", std::to_string(shownCoinBalance())); }

// Everything belonging to both series goes off first, so nothing of the previous one stays
// visible. Any mode other than 0 counts as the second series.
void LevelSelecionHandler::showSeries(int levelMode) {
    parts_.show(*this, parkingquit, "parkingquit", false);
    parts_.show(*this, careerquit, "careerquit", false);
    showList(0, false);
    showList(1, false);
    if (levelMode != 0) {
        parts_.show(*this, parkingquit, "parkingquit", true);
        showList(1, true);
    } else {
        parts_.show(*this, careerquit, "careerquit", true);
        showList(0, true);
    }
}

// The name includes the index, so a missing list 0 and a missing list 1 are reported separately.
void LevelSelecionHandler::showList(size_t index, bool on) {
    const std::string field = "Levels[" + std::to_string(index) + "]";
    if (index >= Levels.size()) {
        parts_.reportOnce(*this, field, "Levels has no list " + std::to_string(index));
        return;
    }
    parts_.show(*this, Levels[index], field, on);
}

// Stores the mode before loading starts, then looks for the scene loader below the loading panel.
// No level or series is stored on this route.
void LevelSelecionHandler::FreeMode() {
    playClick();
    parts_.show(*this, Modes, "Modes", false);
    PrefsManager::SetGameMode("free");
    parts_.show(*this, loading, "loading", true);
    platform::GameObject* panel = loading.get();
    if (!panel) return;  // reported above
    if (auto* loader = panel->getComponentInChildren<platform::SceneLoader>(true))
        loader->LoadScene("GamePlayOffroad");
    else
        parts_.reportOnce(*this, "loading:SceneLoader", "loading carries no SceneLoader; free drive does not start");
}

// A value other than 0 or 1 gives the click but changes nothing.
void LevelSelecionHandler::ChallangeMode(int modselect) {
    playClick();
    if (modselect == 0 || modselect == 1) ModeSelected(modselect);
}

void LevelSelecionHandler::ModeSelected(int modselect) {
    parts_.show(*this, Modes, "Modes", false);
    PrefsManager::SetGameMode("challange");
    // Has to be stored before showSeries: the level buttons read the series from PrefsManager as
    // they are enabled, and would otherwise check the old series' counter.
    PrefsManager::SetLevelMode(modselect);
    // Off and on again: every button of the chosen series checks its lock anew.
    showSeries(modselect);
}

// The limits are exclusive: a counter of 10 opens neither, 11 opens Desertmode and 21 opens both.
// Overlays are only ever hidden here, not put back.
void LevelSelecionHandler::UnlockModes() {
    const int counter = PrefsManager::GetLevelLocking();
    if (counter > 10) hideLockOverlay(Desertmode, "Desertmode");
    if (counter > 20) hideLockOverlay(snowmode, "snowmode");
}

// The overlay is taken as the button's child 0, so it must keep that place in the scene.
void LevelSelecionHandler::hideLockOverlay(const platform::Ref<platform::GameObject>& button, const char* field) {
    platform::GameObject* b = button.get();
    if (!b) {
        parts_.reportOnce(*this, field, std::string(field) + " is not set");
        return;
    }
    if (platform::GameObject* overlay = parts_.child(*this, *b, 0, field)) overlay->setActive(false);
}

// Sound is optional: without a SoundManager the gap is reported and the button's action still goes
// ahead.
void LevelSelecionHandler::playClick() {
    if (SoundManager* s = SoundManager::Instance.get())
        s->PlayOneShotSounds(s->click.get());
    else
        parts_.reportOnce(*this, "SoundManager", "no SoundManager; the buttons click silently");
}

void LevelSelecionHandler::describe(platform::TypeBuilder<LevelSelecionHandler>& t) {
    t.field("Levels", &LevelSelecionHandler::Levels)
        .field("Modes", &LevelSelecionHandler::Modes)
        .field("Desertmode", &LevelSelecionHandler::Desertmode)
        .field("snowmode", &LevelSelecionHandler::snowmode)
        .field("loading", &LevelSelecionHandler::loading)
        .field("parkingquit", &LevelSelecionHandler::parkingquit)
        .field("careerquit", &LevelSelecionHandler::careerquit)
        .field("coin1", &LevelSelecionHandler::coin1)
        .op("FreeMode", &LevelSelecionHandler::FreeMode)
        .op("ChallangeMode", &LevelSelecionHandler::ChallangeMode)
        .op("ModeSelected", &LevelSelecionHandler::ModeSelected)
        .op("UnlockModes", &LevelSelecionHandler::UnlockModes);
}

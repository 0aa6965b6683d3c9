/*
 * Drives the panels of the gameplay scene, from the opening objective through pause, revive, time
 * up and fail to level complete, and the way back to the menu. The Show requests for these end
 * panels and for pause are dropped while isAnyPanel is set; HidePauseMenu, HideTimeUp and
 * HideLevelFail clear it again. Most panels open through invoke, which names the method by string.
 * Opening a panel usually pairs with ShowUi and closing it with HideUi, which swap the panel
 * camera and the driving view. Scene references go through helpers that report a missing one and
 * carry on.
 */
#include "hud/ui_manager_object.h"

#include <charconv>

#include "ads/ad_network_zel.h"
#include "level/level_manger.h"
#include "level/level_properties.h"
#include "level/level_spawning_manager.h"
#include "menu/sound_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/packages/analytics/analytics.h"
#include "platform/packages/drive/mobile_controls.h"
#include "platform/packages/sceneloader/scene_loader.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"
#include "vehicle/game_controller.h"

platform::EventChannel<> UIManagerObject::OnObjectiveDisable;
platform::Ref<UIManagerObject> UIManagerObject::instance;
// Static, so the count belongs to no single manager object; start() sets it back to 6 for each new
// scene.
int UIManagerObject::totalChance = 6;

namespace {

constexpr const char* kFreeModeObjective = "Collect more and more coins while practice your driving skills.";
constexpr const char* kFirstLevelObjective =
    "Drive Truck to Destination to connect it with oil tanker \n\n Hint: Follow Checkpoints.";

// The timer as the panel shows it: "200", "12.5".
std::string numberText(float value) {
    // to_chars writes the shortest text that reads back as the same float and adds no terminator,
    // so the string's end comes from result.ptr. 32 characters are more than such a float needs.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// ---------------------------------------------------------------- scene start

void UIManagerObject::onEnable() {
    const int level = PrefsManager::GetCurrentLevel();
    // Level play shows its objective through a delayed ShowObjective; free mode has no level
    // statement to look up, so it opens the panel here with a fixed text and freezes the game
    // until DisableObjectivePanel.
    if (PrefsManager::GetGameMode() != "free") {
        platform::Time::setTimeScale(1);
        if (PrefsManager::GetLevelMode() == 1 && level >= 1 && level <= 4) {
            // The first winged levels open with a camera flight over the route.
            setActive(AnimatedCamera, "AnimatedCamera", true);
            // The helper above has already reported a missing camera, so this only guards the
            // pointer.
            if (platform::GameObject* camera = AnimatedCamera.get()) {
                if (auto* animator = camera->getComponent<platform::Animator>())
                    animator->SetInteger("Level", level);
                else
                    reportOnce("AnimatedCamera:Animator", "AnimatedCamera has no Animator");
            }
            // The wait leaves the camera flight 20 seconds on screen, because ShowObjective
            // freezes the time scale and puts the panel over it.
            invoke("ShowObjective", 20.0f);
        } else {
            // Still a delayed call, so the objective appears shortly after this method has
            // returned, not in the middle of it.
            invoke("ShowObjective", 0.01f);
        }
    } else {
        ShowUi();
        platform::Time::setTimeScale(0);
        setText(objectiveText, "objectiveText", kFreeModeObjective);
        setActive(ObjectivePanel, "ObjectivePanel", true);
    }
    isAnyPanel = false;
    AdNetwork_Zel::RequestBanner();
}

void UIManagerObject::start() {
    // Set in start and not in onEnable, so code that runs earlier in the scene must not count on
    // instance pointing here.
    instance = this;
    // A snapshot for progressionName(): the start, complete and fail events then carry the same
    // level name even if the stored level changes during play. It has to be read before the
    // analytics call below.
    currLevel = PrefsManager::GetCurrentLevel();
    // A label no panel needs: a scene without one loses nothing.
    if (platform::Text* t = timerText.get()) t->text = numberText(timer);
    platform::AudioListener::volume = PrefsManager::GetSound();
    if (SoundManager* s = sounds()) s->PlayAudio(s->BgSound.get());
    totalChance = 6;
    platform::analytics::start(progressionName());
}

// ---------------------------------------------------------------- objective

void UIManagerObject::ShowObjective() {
    // Frozen while the player reads; DisableObjectivePanel starts the game again.
    platform::Time::setTimeScale(0);
    // Level 1 of level mode 0 has its own text with a hint; other levels take theirs from the
    // level's properties. When those are missing, the panel still opens with the text it already
    // had, so the player can go on.
    if (PrefsManager::GetLevelMode() == 0 && PrefsManager::GetCurrentLevel() == 1) {
        setText(objectiveText, "objectiveText", kFirstLevelObjective);
    } else if (LevelManger* level = levelController()) {
        if (LevelProperties* properties = level->CurrentLevelProperties.get())
            setText(objectiveText, "objectiveText", properties->statment);
        else
            reportOnce("LevelManger.CurrentLevelProperties", "the level controller has no CurrentLevelProperties");
    }
    setActive(ObjectivePanel, "ObjectivePanel", true);
    ShowUi();
}

// Undoes ShowObjective and ends the camera flight as well. The flight camera is switched off
// whether or not this level used it.
void UIManagerObject::DisableObjectivePanel() {
    platform::Time::setTimeScale(1);
    setActive(ObjectivePanel, "ObjectivePanel", false);
    HideUi();
    setActive(AnimatedCamera, "AnimatedCamera", false);
}

// ---------------------------------------------------------------- camera switch

void UIManagerObject::ShowUi() {
    // ShowUi and HideUi are a pair: one turns the panel camera on and hides the driving canvas,
    // the other does the reverse. Code that opens a panel with the first must close it with the
    // second, or the driving view stays away.
    setActive(uicamera, "uicamera", true);
    // A missing GameController is passed over here, as there is nothing to hide; HideUi reports
    // it, because there the driving view fails to come back.
    if (GameController* flight = GameController::instance.get()) flight->HideCanvas();
}

void UIManagerObject::HideUi() {
    setActive(uicamera, "uicamera", false);
    if (GameController* flight = GameController::instance.get())
        flight->ShowCanvas();
    else
        reportOnce("GameController.instance", "no GameController in the scene; the driving view stays hidden");
}

// ---------------------------------------------------------------- level complete

void UIManagerObject::ShowLevelCompleteAfter(float time) {
    // The first end of a level wins: once another panel holds the gate, completing changes
    // nothing.
    if (isAnyPanel) return;
    if (LevelManger* level = levelController()) {
        if (level->driveCanvas)
            level->driveCanvas->setActive(false);
        else
            reportOnce("LevelManger.driveCanvas", "the level controller's driveCanvas is not set");
    }
    // Two delayed steps run side by side from this moment. With time = 3 the confetti appears at
    // 0.5 s and the menu at 3 s; a time below 0.5 would bring the menu first.
    invoke("ShowCompleteConfiti", 0.5f);
    if (SoundManager* s = sounds()) s->PlayAudio(s->LevelComplete.get());
    invoke("ShowLevelComplete", time);
    // Taken now and not when the menu opens, so a fail, time-up or pause request during the delay
    // is dropped.
    isAnyPanel = true;
}

void UIManagerObject::ShowCompleteConfiti() {
    setActive(LevelCompleteConfiti, "LevelCompleteConfiti", true);
    if (LevelManger* level = levelController()) {
        // The list is tested for being empty before its first entry is read, and that entry may
        // itself be unset; both cases give the same report.
        if (!level->EnvOffRoad.empty() && level->EnvOffRoad[0])
            level->EnvOffRoad[0]->setActive(true);
        else
            reportOnce("LevelManger.EnvOffRoad", "the level controller's EnvOffRoad has no first entry");
    }
}

void UIManagerObject::ShowLevelComplete() {
    ShowUi();
    setActive(levelCompleteMenu, "levelCompleteMenu", true);
    // The completion event goes out as the menu opens, after the delay, not at the moment the
    // level is won.
    platform::analytics::complete(progressionName());
}

// Hides the menu alone: the gate, the time scale and the panel camera stay as they are.
void UIManagerObject::HideLevelComplete() { setActive(levelCompleteMenu, "levelCompleteMenu", false); }

// ---------------------------------------------------------------- time up

void UIManagerObject::ShowTimeUpAfter(float time, std::string) {
    if (isAnyPanel) return;
    // Set before the delay, so a second request while the dialog is pending does not schedule it
    // twice. The text argument is ignored.
    isAnyPanel = true;
    invoke("TimeUp", time);
}

void UIManagerObject::TimeUp() {
    ShowUi();
    setActive(timeUpDialog, "timeUpDialog", true);
    invoke("SetTimeZero", 0.3f);
}

// Gives back everything the time-up path took: the dialog, the time scale, the driving view and
// the gate.
void UIManagerObject::HideTimeUp() {
    setActive(timeUpDialog, "timeUpDialog", false);
    platform::Time::setTimeScale(1);
    HideUi();
    isAnyPanel = false;
}

// ---------------------------------------------------------------- fail and revive

void UIManagerObject::ShowLevelFailAfter(float, std::string) {
    // Chooses among three outcomes. Starting from totalChance 6 with isSingleRevive false, and the
    // gate clear at each call, failures one to six use up a free revive each, the seventh opens
    // ReviewPanel, and the eighth goes straight to the fail menu. Both arguments are ignored.
    if (isAnyPanel) return;
    if (totalChance > 0) {
        --totalChance;
        // The free-revive panel always takes one second, whatever the caller asked for.
        invoke("ShowFreeReviveAfter", 1.0f);
        // The panel camera comes on at once, while the free-revive panel itself follows a second
        // later.
        ShowUi();
    } else if (isSingleRevive) {
        LevelFail();
    } else {
        // Marks the offer as used when it is shown, not when it is accepted, so letting it run out
        // spends it too.
        isSingleRevive = true;
        setActive(ReviewPanel, "ReviewPanel", true);
        ShowUi();
    }
    isAnyPanel = true;
}

void UIManagerObject::ShowFreeReviveAfter() { setActive(freeRevivePanel, "freeRevivePanel", true); }

// Does not test isAnyPanel, because its callers already hold it: ShowLevelFailAfter takes it in
// the same call, and ReviweFail arrives here when an offer opened under it runs out. Each call
// sends a fail event, so call it once per failure.
void UIManagerObject::LevelFail() {
    ShowUi();
    platform::analytics::fail(progressionName());
    setActive(levelFailMenu, "levelFailMenu", true);
    invoke("SetTimeZero", 0.3f);
}

void UIManagerObject::HideLevelFail() {
    setActive(levelFailMenu, "levelFailMenu", false);
    HideUi();
    isAnyPanel = false;
    platform::Time::setTimeScale(1);
}

// Narrower than HideLevelFail: it closes the menu and runs time, but keeps the panel camera and
// the gate as they are.
void UIManagerObject::Reset() {
    setActive(levelFailMenu, "levelFailMenu", false);
    platform::Time::setTimeScale(1);
}

// ---------------------------------------------------------------- pause and controls

void UIManagerObject::ShowPauseMenu() {
    if (isAnyPanel) return;
    isAnyPanel = true;
    ShowUi();
    setActive(pauseMenu, "pauseMenu", true);
    playClick();
    platform::AudioListener::volume = 0.0f;
    invoke("SetTimeZero", 0.3f);
    // The freeze happens here, directly; the SetTimeZero call scheduled above does not touch the
    // scale.
    platform::Time::setTimeScale(0);
    // Applies the stored scheme again, so the control choices on the menu match it when it opens.
    SetControlls(PrefsManager::GetControlls());
}

void UIManagerObject::HidePauseMenu() {
    platform::Time::setTimeScale(1);
    HideUi();
    isAnyPanel = false;
    setActive(pauseMenu, "pauseMenu", false);
    // The stored volume comes back before the click is played; at the paused volume of 0 the click
    // would be silent.
    platform::AudioListener::volume = PrefsManager::GetSound();
    playClick();
}

// Writes a log line and leaves the time scale alone. The fail panel's coin counter depends on
// that, since its waits run on scaled time.
void UIManagerObject::SetTimeZero() { platform::log::info("zero scale"); }

void UIManagerObject::SetControlls(int value) {
    // Exactly one of the three objects is active for values 0 to 2, for example value 1 shows
    // stering and hides the other two. Any other value leaves them unchanged but is still stored
    // and passed on below.
    if (value >= 0 && value <= 2) {
        setActive(arrow, "arrow", value == 0);
        setActive(stering, "stering", value == 1);
        setActive(tild, "tild", value == 2);
    }
    // Stored before the canvas is looked up, so the choice is kept even in a scene where no
    // controls can be found.
    PrefsManager::SetControlls(value);
    platform::GameObject* canvas = driveCanvas.get();
    if (!canvas) {
        reportOnce("driveCanvas", "driveCanvas is not set");
        return;
    }
    auto* controls = canvas->getComponent<platform::MobileControls>();
    // The controls may sit on the canvas itself or on a child; the canvas is tried first.
    if (!controls) controls = canvas->getComponentInChildren<platform::MobileControls>(true);
    if (controls)
        controls->SetControlScheme(value);
    else
        reportOnce("driveCanvas:MobileControls", "driveCanvas carries no MobileControls");
}

// ---------------------------------------------------------------- leaving the level

void UIManagerObject::RedirectHome() {
    AdNetwork_Zel::HideBanner();
    // The time scale is global and may still be 0 from the pause menu or the objective; without
    // this the loading screen and the next scene would begin frozen.
    platform::Time::setTimeScale(1);
    setActive(Loading, "Loading", true);
    loadScene("MenuScene");
    playClick();
}

void UIManagerObject::RedirectToHome() { RedirectHome(); }

void UIManagerObject::ReplayButtonEvent() {
    // The same steps as RedirectHome, but the gameplay scene is loaded and the ad banner is left
    // showing.
    setActive(Loading, "Loading", true);
    platform::Time::setTimeScale(1);
    loadScene("GamePlayOffroad");
    playClick();
}

void UIManagerObject::loadScene(const char* sceneName) {
    // The loader is searched under the Loading object, which is why both callers depend on that
    // reference being set. Without a loader the current scene stays.
    platform::GameObject* loading = Loading.get();
    auto* loader = loading ? loading->getComponentInChildren<platform::SceneLoader>(true) : nullptr;
    if (!loader) {
        // Logged on every attempt and not through reportOnce, since each one is a button press
        // that led nowhere.
        platform::log::error("UIManagerObject on '" + gameObject().path() + "': no SceneLoader under Loading; '" +
                             sceneName + "' is not loaded");
        return;
    }
    loader->LoadScene(sceneName);
}

// ---------------------------------------------------------------- dialogs

void UIManagerObject::ShowCheckpointDialog() {
    // An empty list has no valid index to draw, so it must be ruled out before the random pick.
    if (AllCheckpointDialog.empty()) {
        reportOnce("AllCheckpointDialog", "AllCheckpointDialog is empty; no checkpoint praise to show");
        return;
    }
    // The index has to stay below the size: with 4 lines, r may be 0 to 3.
    const int r = platform::randomRange(0, static_cast<int>(AllCheckpointDialog.size()));
    setDialogText(AllCheckpointDialog[static_cast<size_t>(r)]);
    setActive(DialogShow, "DialogShow", true);
    invoke("HideCheckPointDialog", 1.5f);
}

void UIManagerObject::ShowCustomDialog(std::string text, float timeToShow) {
    // The text is set before the dialog is switched on, so it does not open with the previous
    // message. The dialog closes through the same method as the checkpoint praise, only with the
    // caller's delay.
    setDialogText(text);
    setActive(DialogShow, "DialogShow", true);
    invoke("HideCheckPointDialog", timeToShow);
}

void UIManagerObject::HideCheckPointDialog() { setActive(DialogShow, "DialogShow", false); }

void UIManagerObject::ShowDialogAnim(std::string Statments, bool islandsliding, float time) {
    // Writes to the dialogText reference, unlike the two dialogs above, which look for the Text on
    // DialogShow's first child.
    setText(dialogText, "dialogText", Statments);
    setActive(DialogShow, "DialogShow", true);
    invoke("MakeDialogOff", time);
    // Passing the flag through also hides an image that an earlier warning left on.
    setActive(landslidingImage, "landslidingImage", islandsliding);
}

// Closes the dialog and the image together, whether or not the image was shown.
void UIManagerObject::MakeDialogOff() {
    setActive(DialogShow, "DialogShow", false);
    setActive(landslidingImage, "landslidingImage", false);
}

void UIManagerObject::setDialogText(const std::string& value) {
    platform::GameObject* dialog = DialogShow.get();
    if (!dialog) return;  // reported when it is switched
    // The message lives on the dialog's first child, so that child must stay first in the scene
    // and carry the Text. The count is tested before child 0 is asked for.
    platform::Transform* first = dialog->transform().childCount() > 0 ? dialog->transform().child(0) : nullptr;
    platform::Text* text = first ? first->gameObject().getComponent<platform::Text>() : nullptr;
    if (text)
        text->text = value;
    else
        reportOnce("DialogShow:Text", "DialogShow's first child carries no Text");
}

// ---------------------------------------------------------------- effects and sounds

void UIManagerObject::PlayCameraShutter() {
    if (SoundManager* s = sounds()) s->PlayCameraShutterSound();
    // Run as a routine because the flash needs two timed steps, and the caller should not wait for
    // them.
    startRoutine(ShutterFlash());
}

platform::Routine UIManagerObject::ShutterFlash() {
    // The flash comes on 0.1 s after the sound is started and goes off at 0.3 s. Both waits use
    // scaled time, so a frozen game holds the flash where it is.
    co_await platform::WaitForSeconds{0.1f};
    setActive(cameraShutter, "cameraShutter", true);
    co_await platform::WaitForSeconds{0.2f};
    setActive(cameraShutter, "cameraShutter", false);
}

void UIManagerObject::PlayHornSound() {
    if (SoundManager* s = sounds()) s->PlayHornSound();
}

void UIManagerObject::ShowContinue() { setActive(ContinuePannel, "ContinuePannel", true); }
void UIManagerObject::HideContinue() { setActive(ContinuePannel, "ContinuePannel", false); }

// The coin count shows on the results panel, not here.
void UIManagerObject::UpdateCoinValue(int) {}

// ---------------------------------------------------------------- helpers

void UIManagerObject::setActive(const platform::Ref<platform::GameObject>& object, std::string_view field,
                                bool active) {
    // The field name serves both as the key of the report and in its wording. A missing object
    // never stops the caller, so the remaining steps of a panel change still run.
    if (platform::GameObject* o = object.get())
        o->setActive(active);
    else
        reportOnce(field, std::string(field) + " is not set");
}

void UIManagerObject::setText(const platform::Ref<platform::Text>& text, std::string_view field,
                              const std::string& value) {
    // Same handling as setActive: without a text the value is dropped and the field is reported.
    if (platform::Text* t = text.get())
        t->text = value;
    else
        reportOnce(field, std::string(field) + " is not set");
}

// Returns null after reporting, so callers test the result but need no message of their own.
LevelManger* UIManagerObject::levelController() {
    LevelManger* level = LevelManger::instance.get();
    if (!level) reportOnce("LevelManger.instance", "no LevelManger in the scene");
    return level;
}

// May return null as well; the panels then work without sound.
SoundManager* UIManagerObject::sounds() {
    SoundManager* s = SoundManager::Instance.get();
    if (!s) reportOnce("SoundManager.Instance", "no SoundManager; the panels play silent");
    return s;
}

void UIManagerObject::playClick() {
    if (SoundManager* s = sounds()) s->PlayOneShotSounds(s->click.get());
}

// The name the start, complete and fail events share, so it must be built in one place. For level
// 3 it is " Level 3"; the leading space is part of the name.
std::string UIManagerObject::progressionName() const { return " Level " + std::to_string(currLevel); }

// The first argument identifies the problem and the second words it; the object's path is added so
// the log shows which manager in the scene is meant.
void UIManagerObject::reportOnce(std::string_view what, std::string_view problem) {
    reported_.error(what, "UIManagerObject on '" + gameObject().path() + "'", problem);
}

// Every method name this class passes to invoke is registered below as an op; keep the strings in
// step when renaming one. ObjectiveText and objectiveText are two separate fields that differ only
// in the case of the first letter.
void UIManagerObject::describe(platform::TypeBuilder<UIManagerObject>& t) {
    t.field("LEVEL_SPAWN_MANAGER", &UIManagerObject::LEVEL_SPAWN_MANAGER)
        .staticField("instance", &UIManagerObject::instance)
        .field("ObjectiveText", &UIManagerObject::ObjectiveText)
        .field("pauseMenu", &UIManagerObject::pauseMenu)
        .field("levelCompleteMenu", &UIManagerObject::levelCompleteMenu)
        .field("timeUpDialog", &UIManagerObject::timeUpDialog)
        .field("levelFailMenu", &UIManagerObject::levelFailMenu)
        .field("handPointer", &UIManagerObject::handPointer)
        .field("handText", &UIManagerObject::handText)
        .field("ObjectivePanel", &UIManagerObject::ObjectivePanel)
        .field("ContinuePannel", &UIManagerObject::ContinuePannel)
        .field("Loading", &UIManagerObject::Loading)
        .field("skipButton", &UIManagerObject::skipButton)
        .field("DialogShow", &UIManagerObject::DialogShow)
        .field("controlPannel", &UIManagerObject::controlPannel)
        .field("LevelCompleteConfiti", &UIManagerObject::LevelCompleteConfiti)
        .field("attackTutorial", &UIManagerObject::attackTutorial)
        .field("sniffTutorial", &UIManagerObject::sniffTutorial)
        .field("EndGame", &UIManagerObject::EndGame)
        .field("uicamera", &UIManagerObject::uicamera)
        .field("driveCanvas", &UIManagerObject::driveCanvas)
        .field("flyCanvas", &UIManagerObject::flyCanvas)
        .field("cameraShutter", &UIManagerObject::cameraShutter)
        .field("AnimatedCamera", &UIManagerObject::AnimatedCamera)
        .field("AllControlsbuttons", &UIManagerObject::AllControlsbuttons)
        .field("coinsText", &UIManagerObject::coinsText)
        .field("timerText", &UIManagerObject::timerText)
        .field("objectiveText", &UIManagerObject::objectiveText)
        .field("timer", &UIManagerObject::timer)
        .field("currLevel", &UIManagerObject::currLevel)
        .field("isReceivedReward", &UIManagerObject::isReceivedReward)
        .field("AllCheckpointDialog", &UIManagerObject::AllCheckpointDialog)
        .field("isAnyPanel", &UIManagerObject::isAnyPanel)
        .staticField("totalChance", &UIManagerObject::totalChance)
        .field("isSingleRevive", &UIManagerObject::isSingleRevive)
        .field("freeRevivePanel", &UIManagerObject::freeRevivePanel)
        .field("ReviewPanel", &UIManagerObject::ReviewPanel)
        .field("arrow", &UIManagerObject::arrow)
        .field("stering", &UIManagerObject::stering)
        .field("tild", &UIManagerObject::tild)
        .field("dialogText", &UIManagerObject::dialogText)
        .field("landslidingImage", &UIManagerObject::landslidingImage)
        .op("ShowLevelCompleteAfter", &UIManagerObject::ShowLevelCompleteAfter)
        .op("ShowTimeUpAfter", &UIManagerObject::ShowTimeUpAfter)
        .op("ShowLevelFailAfter", &UIManagerObject::ShowLevelFailAfter)
        .op("LevelFail", &UIManagerObject::LevelFail)
        .op("HideLevelFail", &UIManagerObject::HideLevelFail)
        .op("ShowCheckpointDialog", &UIManagerObject::ShowCheckpointDialog)
        .op("ShowCustomDialog", &UIManagerObject::ShowCustomDialog)
        .op("ShowDialogAnim", &UIManagerObject::ShowDialogAnim)
        .op("PlayCameraShutter", &UIManagerObject::PlayCameraShutter)
        .op("UpdateCoinValue", &UIManagerObject::UpdateCoinValue)
        .op("ShowUi", &UIManagerObject::ShowUi)
        .op("HideUi", &UIManagerObject::HideUi)
        .op("ShowPauseMenu", &UIManagerObject::ShowPauseMenu)
        .op("HidePauseMenu", &UIManagerObject::HidePauseMenu)
        .op("SetControlls", &UIManagerObject::SetControlls)
        .op("RedirectHome", &UIManagerObject::RedirectHome)
        .op("RedirectToHome", &UIManagerObject::RedirectToHome)
        .op("ReplayButtonEvent", &UIManagerObject::ReplayButtonEvent)
        .op("DisableObjectivePanel", &UIManagerObject::DisableObjectivePanel)
        .op("HideTimeUp", &UIManagerObject::HideTimeUp)
        .op("HideLevelComplete", &UIManagerObject::HideLevelComplete)
        .op("Reset", &UIManagerObject::Reset)
        .op("ShowContinue", &UIManagerObject::ShowContinue)
        .op("HideContinue", &UIManagerObject::HideContinue)
        .op("PlayHornSound", &UIManagerObject::PlayHornSound)
        .op("ShowObjective", &UIManagerObject::ShowObjective)
        .op("ShowCompleteConfiti", &UIManagerObject::ShowCompleteConfiti)
        .op("ShowLevelComplete", &UIManagerObject::ShowLevelComplete)
        .op("TimeUp", &UIManagerObject::TimeUp)
        .op("ShowFreeReviveAfter", &UIManagerObject::ShowFreeReviveAfter)
        .op("SetTimeZero", &UIManagerObject::SetTimeZero)
        .op("HideCheckPointDialog", &UIManagerObject::HideCheckPointDialog)
        .op("MakeDialogOff", &UIManagerObject::MakeDialogOff);
}

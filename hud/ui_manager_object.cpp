#include "hud/ui_manager_object.h"

#include "level/level_spawning_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/text.h"

platform::EventChannel<> UIManagerObject::OnObjectiveDisable;
platform::Ref<UIManagerObject> UIManagerObject::instance;
int UIManagerObject::totalChance = 6;

void UIManagerObject::onEnable() {}
void UIManagerObject::start() { instance = this; }
void UIManagerObject::ShowLevelCompleteAfter(float) {}
void UIManagerObject::ShowTimeUpAfter(float, std::string) {}
void UIManagerObject::ShowLevelFailAfter(float, std::string) {}
void UIManagerObject::LevelFail() {}
void UIManagerObject::HideLevelFail() {}
void UIManagerObject::ShowCheckpointDialog() {}
void UIManagerObject::ShowCustomDialog(std::string, float) {}
void UIManagerObject::ShowDialogAnim(std::string, bool, float) {}
void UIManagerObject::PlayCameraShutter() {}
void UIManagerObject::UpdateCoinValue(int) {}
void UIManagerObject::ShowUi() {}
void UIManagerObject::HideUi() {}
void UIManagerObject::ShowPauseMenu() {}
void UIManagerObject::HidePauseMenu() {}
void UIManagerObject::SetControlls(int) {}
void UIManagerObject::RedirectHome() {}
void UIManagerObject::RedirectToHome() {}
void UIManagerObject::ReplayButtonEvent() {}
void UIManagerObject::DisableObjectivePanel() {}
void UIManagerObject::HideTimeUp() {}
void UIManagerObject::HideLevelComplete() {}
void UIManagerObject::Reset() {}
void UIManagerObject::ShowContinue() {}
void UIManagerObject::HideContinue() {}
void UIManagerObject::PlayHornSound() {}
void UIManagerObject::ShowObjective() {}
void UIManagerObject::ShowCompleteConfiti() {}
void UIManagerObject::ShowLevelComplete() {}
void UIManagerObject::TimeUp() {}
void UIManagerObject::ShowFreeReviveAfter() {}
void UIManagerObject::SetTimeZero() {}
void UIManagerObject::HideCheckPointDialog() {}
void UIManagerObject::MakeDialogOff() {}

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

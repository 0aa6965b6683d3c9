/*
 * Opens and closes the information panel and lets the game run again when it closes. The stored
 * tutorial flag decides in onEnable whether the panel opens by itself; HideInfoDontSeeAgain sets
 * that flag to 0, so later scenes start without it.
 */
#include "hud/ui_game_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/ui/slider.h"
#include "progress/prefs_manager.h"

platform::Ref<UIGameController> UIGameController::runtime;

void UIGameController::awake() { runtime = this; }

void UIGameController::onEnable() {
    if (PrefsManager::GetTutorial() == 1) {
        if (InfoPanel) InfoPanel->setActive(true);
    } else {
        // With no panel to close, nothing here would call HideInfo, so the time scale is set to
        // running at once. In the other branch it is left as it stands until HideInfo.
        platform::Time::setTimeScale(1);
    }
}

void UIGameController::ShowInfo() {
    if (InfoPanel) InfoPanel->setActive(true);
}

void UIGameController::HideInfo() {
    if (InfoPanel) InfoPanel->setActive(false);
    platform::Time::setTimeScale(1);
}

void UIGameController::HideInfoDontSeeAgain() {
    HideInfo();
    PrefsManager::SetTutorial(0);
}

void UIGameController::describe(platform::TypeBuilder<UIGameController>& t) {
    t.field("InfoPanel", &UIGameController::InfoPanel)
        .field("slider", &UIGameController::slider)
        .staticField("runtime", &UIGameController::runtime)
        .op("ShowInfo", &UIGameController::ShowInfo)
        .op("HideInfo", &UIGameController::HideInfo)
        .op("HideInfoDontSeeAgain", &UIGameController::HideInfoDontSeeAgain);
}

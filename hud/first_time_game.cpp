/*
 * Shows or hides a highlight depending on whether the stored first-game flag is still 0, and types
 * a text out on request. onEnable() reads the flag once for all its targets, so a change made
 * meanwhile shows at the next enabling. StartText() reads it again and starts TextSteps(), a
 * coroutine that leaves the typing to typeOut().
 */
#include "hud/first_time_game.h"

#include "ads/adscaller_zel.h"
#include "hud/type_out.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"

void FirstTimeGame::onEnable() {
    const bool firstGame = PrefsManager::GetFirstTimeGame() == 0;
    // The targets are set to the flag itself, not just switched on, so one that was left active in
    // the scene is hidden in later games.
    if (platform::Image* image = getComponent<platform::Image>())
        image->setEnabled(firstGame);
    else
        platform::log::error(platform::describeObject(this) + ": its object has no Image to show");
    platform::Transform& own = transform();
    if (own.childCount() > 0) own.child(0)->gameObject().setActive(firstGame);
    if (ChildObject) ChildObject->setActive(firstGame);
    // Later games leave the ad caller as they find it: this method can turn it off but does not
    // turn it on.
    if (!firstGame || !LoadingAd) return;
    // The first game's loading screen comes without an interstitial.
    if (Adscaller_Zel* ads = LoadingAd->getComponent<Adscaller_Zel>()) ads->setEnabled(false);
}

void FirstTimeGame::StartText() {
    if (PrefsManager::GetFirstTimeGame() != 0 || !isTextAnimation) return;
    if (!objectiveText) {
        platform::log::error(platform::describeObject(this) + ": objectiveText is not set; nothing to type");
        return;
    }
    startRoutine(TextSteps(objectiveText->text));
}

// The text is taken by value, so the coroutine keeps its own copy; a reference could dangle after
// StartText() returns or change while the same text object is being typed into.
platform::Routine FirstTimeGame::TextSteps(std::string ObjectiveStatments) {
    co_await typeOut(*this, objectiveText, ticksound, std::move(ObjectiveStatments), {kLeadIn, kPerCharacter});
}

void FirstTimeGame::describe(platform::TypeBuilder<FirstTimeGame>& t) {
    t.field("ChildObject", &FirstTimeGame::ChildObject)
        .field("LoadingAd", &FirstTimeGame::LoadingAd)
        .field("isTextAnimation", &FirstTimeGame::isTextAnimation)
        .field("ticksound", &FirstTimeGame::ticksound)
        .field("objectiveText", &FirstTimeGame::objectiveText)
        .op("StartText", &FirstTimeGame::StartText);
}

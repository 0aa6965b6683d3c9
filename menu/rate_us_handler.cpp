/*
 * Takes a star rating, shows it on the filler image, and either opens the store page or just
 * records the answer, then hides the panel and the hand. RateUs and LetterClick are also
 * registered as operations; called directly, they leave the panel open.
 */
#include "menu/rate_us_handler.h"

#include "menu/sound_manager.h"
#include "menu/store_page.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/system/application.h"
#include "platform/ui/graphic.h"
#include "progress/prefs_manager.h"

void RateUsHandler::FillImage(float fillAmount) {
    if (fillerImage) fillerImage->fillAmount = fillAmount;
    // The limit itself counts as high: 0.8 opens the store, 0.6 only stores that the player has
    // rated.
    if (fillAmount >= kStoreRating)
        RateUs();
    else
        LetterClick();
    if (RatePannel) RatePannel->setActive(false);
    if (Hand) Hand->setActive(false);
}

void RateUsHandler::RateUs() {
    SoundManager::PlayClick();
    platform::Application::OpenURL(ownStorePage());
    PrefsManager::SetRateUs(1);
}

void RateUsHandler::LetterClick() {
    SoundManager::PlayClick();
    PrefsManager::SetRateUs(1);
}

void RateUsHandler::describe(platform::TypeBuilder<RateUsHandler>& t) {
    t.field("fillerImage", &RateUsHandler::fillerImage)
        .field("Hand", &RateUsHandler::Hand)
        .field("RatePannel", &RateUsHandler::RatePannel)
        .op("FillImage", &RateUsHandler::FillImage)
        .op("RateUs", &RateUsHandler::RateUs)
        .op("LetterClick", &RateUsHandler::LetterClick);
}

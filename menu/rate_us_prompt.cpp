/*
 * Counts qualifying showings down in a static counter shared by all prompts, and opens the dialog
 * when one begins at 0.
 */
#include "menu/rate_us_prompt.h"

#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "progress/prefs_manager.h"

int RateUsPrompt::tempCountForPromotionRateUs = RateUsPrompt::kCountAtAppStart;

void RateUsPrompt::resetForAppStart() {
    tempCountForPromotionRateUs = kCountAtAppStart;
}

void RateUsPrompt::onEnable() {
    // Showings that fail this test are not counted.
    if (!isRateUs || PrefsManager::GetFirstTimeGame() != 1) return;
    if (tempCountForPromotionRateUs == 0 && PrefsManager::GetRateUs() == 0) {
        // The decrement below also applies to this showing. From 2 at app start, two showings
        // bring the count to 0 and the third opens the dialog; with showCount 3 it then leaves 2,
        // so the sixth is next. showCount has to be at least 1.
        tempCountForPromotionRateUs = showCount;
        if (promotionalImage)
            promotionalImage->setActive(true);
        else
            platform::log::error(platform::describeObject(this) +
                                 ": promotionalImage is not set; no rating dialog");
    }
    // Past 0 once rated; held at the bottom of the range rather than wrapping back round to 0.
    if (tempCountForPromotionRateUs > std::numeric_limits<int>::min())
        --tempCountForPromotionRateUs;
}

void RateUsPrompt::describe(platform::TypeBuilder<RateUsPrompt>& t) {
    t.field("showCount", &RateUsPrompt::showCount)
        .field("promotionalImage", &RateUsPrompt::promotionalImage)
        .field("isRateUs", &RateUsPrompt::isRateUs)
        .staticField("tempCountForPromotionRateUs", &RateUsPrompt::tempCountForPromotionRateUs);
}

#pragma once
// RateUsPrompt: opens the rating dialog every `showCount`-th time its panel shows, for players
// who have finished a level and not rated yet. The count is shared by every prompt and lasts
// for one run of the app.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class RateUsPrompt : public platform::Component {
public:
    static void describe(platform::TypeBuilder<RateUsPrompt>& t);

    static constexpr int kCountAtAppStart = 2;

    int showCount = 3;
    // The rating dialog.
    platform::Ref<platform::GameObject> promotionalImage;
    // The prompt does nothing unless set.
    bool isRateUs = false;
    // Showings left before the dialog opens; kCountAtAppStart when the app starts.
    static int tempCountForPromotionRateUs;

    // The app's start puts the count back (a test that plays a new run calls it too).
    static void resetForAppStart();

    void onEnable() override;
};

#pragma once
// RateUsHandler: the star-rating dialog. A high rating sends the player to the app's store
// page; any rating marks the player as rated, so the prompt leaves them alone from then on.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Image;
}

class RateUsHandler : public platform::Component {
public:
    static void describe(platform::TypeBuilder<RateUsHandler>& t);

    // Ratings from here up count as good enough to ask for a store review.
    static constexpr float kStoreRating = 0.8f;

    // Its fill amount shows the chosen rating.
    platform::Ref<platform::Image> fillerImage;
    // The pointing-hand hint.
    platform::Ref<platform::GameObject> Hand;
    platform::Ref<platform::GameObject> RatePannel;

    // A rating button: its rating as a fill fraction, 0 to 1.
    void FillImage(float fillAmount);
    void RateUs();
    void LetterClick();
};

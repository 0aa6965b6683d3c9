/*
 * Records the request code first, as the later reward event reads it, then asks the shared
 * controller for a video; without a controller nothing is shown.
 */
#include "ads/rewarded_ad_button.h"

#include "ads/data.h"
#include "ads/rewarded_ads_controller.h"
#include "platform/core/type_builder.h"

void RewardedAdButton::RewardedAd(int Adtype) {
    Data::AdType = Adtype;
    if (RewardedAdsController* controller = RewardedAdsController::Instance.get()) controller->ShowRewardedAd();
}

void RewardedAdButton::describe(platform::TypeBuilder<RewardedAdButton>& t) {
    t.op("RewardedAd", &RewardedAdButton::RewardedAd);
}

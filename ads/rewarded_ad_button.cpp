#include "ads/rewarded_ad_button.h"

#include "ads/data.h"
#include "ads/rewarded_ads_controller.h"

void RewardedAdButton::RewardedAd(int Adtype) {
    Data::AdType = Adtype;
    if (RewardedAdsController* controller = RewardedAdsController::Instance.get()) controller->ShowRewardedAd();
}

/*
 * Passes a request for a rewarded video to AdNetwork_Zel through the first controller that awoke,
 * and ignores it while no video is loaded.
 */
#include "ads/rewarded_ads_controller.h"

#include "ads/ad_network_zel.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

platform::Ref<RewardedAdsController> RewardedAdsController::Instance;

void RewardedAdsController::awake() {
    world().dontDestroyOnLoad(&gameObject());
    if (!Instance) Instance = this;
}

void RewardedAdsController::ShowRewardedAd() {
    // Without this check, ShowRewardedNetwork would answer an early request by replacing a video
    // that is still loading.
    if (AdNetwork_Zel::rewardedAd && AdNetwork_Zel::rewardedAd->IsLoaded()) AdNetwork_Zel::ShowRewardedNetwork();
}

void RewardedAdsController::describe(platform::TypeBuilder<RewardedAdsController>& t) {
    t.staticField("Instance", &RewardedAdsController::Instance)
        .op("ShowRewardedAd", &RewardedAdsController::ShowRewardedAd);
}

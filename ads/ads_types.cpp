#include "ads/ads_types.h"

#include "ads/ad_network_zel.h"
#include "ads/ads_ids_zel.h"
#include "ads/adscaller_zel.h"
#include "ads/check_internet_ping_zel.h"
#include "ads/data.h"
#include "ads/destroy_ads_load_pannel.h"
#include "ads/rect_banner_manager.h"
#include "ads/rewarded_ad_button.h"
#include "ads/rewarded_ads_controller.h"
#include "platform/core/type_registry.h"

void registerAdsTypes(platform::TypeRegistry& r) {
    r.enumType<BannerPosition>("BannerPosition", {{"Bottom", BannerPosition::Bottom},
                                                  {"Top", BannerPosition::Top},
                                                  {"TopLeft", BannerPosition::TopLeft},
                                                  {"TopRight", BannerPosition::TopRight},
                                                  {"BottomLeft", BannerPosition::BottomLeft},
                                                  {"BottomRight", BannerPosition::BottomRight},
                                                  {"Center", BannerPosition::Center}});
    r.enumType<BannerSize>("BannerSize", {{"Banner", BannerSize::Banner},
                                          {"SmartBanner", BannerSize::SmartBanner},
                                          {"MediumRectangle", BannerSize::MediumRectangle},
                                          {"IABBanner", BannerSize::IABBanner},
                                          {"Leaderboard", BannerSize::Leaderboard},
                                          {"Adaptive", BannerSize::Adaptive}});

    using A = AdNetwork_Zel;
    r.component<A>("AdNetwork_Zel")
        .staticField("bannerID", &A::bannerID)
        .staticField("RectbannerID", &A::RectbannerID)
        .staticField("interstitialID", &A::interstitialID)
        .staticField("appId", &A::appId)
        .staticField("rewardedAdID", &A::rewardedAdID)
        .staticField("bannerSize", &A::bannerSize)
        .staticField("bannerPosition", &A::bannerPosition)
        .staticOp("RequestBanner", &A::RequestBanner)
        .staticOp("HideBanner", &A::HideBanner)
        .staticOp("DestroyBanner", &A::DestroyBanner)
        .staticOp("RectbannerShow", &A::RectbannerShow)
        .staticOp("RequestRectBanner", &A::RequestRectBanner)
        .staticOp("RectbannerHide", &A::RectbannerHide)
        .staticOp("RequestInterstitial", &A::RequestInterstitial)
        .staticOp("IsInterstitialReady", &A::IsInterstitialReady)
        .staticOp("ShowInterstitial", &A::ShowInterstitial)
        .staticOp("CreateAndLoadRewardedAd", &A::CreateAndLoadRewardedAd)
        .staticOp("ShowRewardedNetwork", &A::ShowRewardedNetwork);

    r.component<AdsIds_Zel>("AdsIds_Zel")
        .field("bannerPosition", &AdsIds_Zel::bannerPosition)
        .field("bannerSize", &AdsIds_Zel::bannerSize)
        .field("adAppId", &AdsIds_Zel::adAppId)
        .field("networkBanner", &AdsIds_Zel::networkBanner)
        .field("networkRectBanner", &AdsIds_Zel::networkRectBanner)
        .field("networkInterstitial", &AdsIds_Zel::networkInterstitial)
        .field("networkRewarded", &AdsIds_Zel::networkRewarded)
        .field("videoNetworkId", &AdsIds_Zel::videoNetworkId);

    r.component<Data>("Data").staticField("AdType", &Data::AdType).staticOp("RewardedAdWatched", &Data::RewardedAdWatched);
    r.component<RewardedAdsController>("RewardedAdsController")
        .staticField("Instance", &RewardedAdsController::Instance)
        .op("ShowRewardedAd", &RewardedAdsController::ShowRewardedAd);
    r.component<RewardedAdButton>("RewardedAdButton").op("RewardedAd", &RewardedAdButton::RewardedAd);
    r.component<Adscaller_Zel>("Adscaller_Zel").op("NetworkInterstitail", &Adscaller_Zel::NetworkInterstitail);
    r.component<RectBannerManager>("RectBannerManager")
        .field("isReverse", &RectBannerManager::isReverse)
        .op("HideBanner", &RectBannerManager::HideBanner);
    r.component<DestroyAdsLoadPannel>("DestroyAdsLoadPannel");
    r.component<CheckInternetPing_Zel>("CheckInternetPing_Zel")
        .staticField("_instance", &CheckInternetPing_Zel::_instance)
        .field("timeOut", &CheckInternetPing_Zel::timeOut)
        .field("tempTime", &CheckInternetPing_Zel::tempTime)
        .field("busy", &CheckInternetPing_Zel::busy);
}

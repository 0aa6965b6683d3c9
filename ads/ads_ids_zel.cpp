/*
 * Copies the IDs and banner layout set on this component into the static fields of AdNetwork_Zel
 * and initialises the video network, in awake so that the values are in place when
 * AdNetwork_Zel::start converts the layout and requests its first ads.
 */
#include "ads/ads_ids_zel.h"

#include "ads/ad_network_zel.h"
#include "platform/core/type_builder.h"
#include "platform/packages/adsdk/mobile_ads.h"

void AdsIds_Zel::awake() {
    AdNetwork_Zel::bannerPosition = bannerPosition;
    AdNetwork_Zel::bannerSize = bannerSize;
    AdNetwork_Zel::rewardedAdID = networkRewarded;
    AdNetwork_Zel::bannerID = networkBanner;
    AdNetwork_Zel::RectbannerID = networkRectBanner;
    AdNetwork_Zel::interstitialID = networkInterstitial;
    AdNetwork_Zel::appId = adAppId;
    // The video network gets its ID directly; AdNetwork_Zel keeps no copy of it.
    platform::ads::VideoAds::Initialize(videoNetworkId, false);
}

void AdsIds_Zel::describe(platform::TypeBuilder<AdsIds_Zel>& t) {
    t.field("bannerPosition", &AdsIds_Zel::bannerPosition)
        .field("bannerSize", &AdsIds_Zel::bannerSize)
        .field("adAppId", &AdsIds_Zel::adAppId)
        .field("networkBanner", &AdsIds_Zel::networkBanner)
        .field("networkRectBanner", &AdsIds_Zel::networkRectBanner)
        .field("networkInterstitial", &AdsIds_Zel::networkInterstitial)
        .field("networkRewarded", &AdsIds_Zel::networkRewarded)
        .field("videoNetworkId", &AdsIds_Zel::videoNetworkId);
}

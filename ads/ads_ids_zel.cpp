#include "ads/ads_ids_zel.h"

#include "ads/ad_network_zel.h"
#include "platform/packages/adsdk/mobile_ads.h"

void AdsIds_Zel::awake() {
    AdNetwork_Zel::bannerPosition = bannerPosition;
    AdNetwork_Zel::bannerSize = bannerSize;
    AdNetwork_Zel::rewardedAdID = networkRewarded;
    AdNetwork_Zel::bannerID = networkBanner;
    AdNetwork_Zel::RectbannerID = networkRectBanner;
    AdNetwork_Zel::interstitialID = networkInterstitial;
    AdNetwork_Zel::appId = adAppId;
    platform::ads::VideoAds::Initialize(videoNetworkId, false);
}

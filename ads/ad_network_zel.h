#pragma once
// AdNetwork_Zel: the game's wrapper of the mobile ads SDK. All of its state is static: one
// component, kept alive from the start-up scene, starts the service; every scene then asks for
// banners, interstitials and rewarded videos through the static operations. The first one
// wins, as for the other kept-alive services: a later one (a scene loaded again) stays idle
// and leaves the live ads alone, also when it goes.

#include <memory>
#include <string>

#include "ads/banner_position.h"
#include "ads/banner_size.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/packages/adsdk/banner_view.h"
#include "platform/packages/adsdk/interstitial_ad.h"
#include "platform/packages/adsdk/rewarded_ad.h"

class AdNetwork_Zel : public platform::Component {
public:
    static void describe(platform::TypeBuilder<AdNetwork_Zel>& t);

    static std::unique_ptr<platform::ads::BannerView> bannerView;
    static std::unique_ptr<platform::ads::InterstitialAd> interstitial;
    static std::unique_ptr<platform::ads::RewardedAd> rewardedAd;
    static std::string bannerID;
    static std::string RectbannerID;
    static std::string interstitialID;
    static std::string appId;
    static std::string rewardedAdID;
    static BannerSize bannerSize;
    static BannerPosition bannerPosition;
    static platform::ads::AdSize adSize;
    static platform::ads::AdPosition adPosition;
    static std::unique_ptr<platform::ads::BannerView> rectBannerView;

    void awake() override;
    void start() override;
    void onDestroy() override;

    static void RequestBanner();
    static void HideBanner();
    static void DestroyBanner();
    static void RectbannerShow();
    static void RequestRectBanner();
    static void RectbannerHide();
    static void RequestInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial();
    static void CreateAndLoadRewardedAd();
    static void ShowRewardedNetwork();
    static platform::ads::AdRequest CreateAdRequest();

private:
    static void attachBannerLogs(platform::ads::BannerView& banner);
    bool serves() const { return live_.get() == this; }

    // The component that started the service.
    static platform::Ref<AdNetwork_Zel> live_;
};

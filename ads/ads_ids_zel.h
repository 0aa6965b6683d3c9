#pragma once
// The ad-unit identifiers and the banner layout set in the scene, handed to the ad service when
// this component is created (before any first activation of the same scene load).

#include <string>

#include "ads/banner_position.h"
#include "ads/banner_size.h"
#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class AdsIds_Zel : public platform::Component {
public:
    static void describe(platform::TypeBuilder<AdsIds_Zel>& t);

    BannerPosition bannerPosition = BannerPosition::Bottom;
    BannerSize bannerSize = BannerSize::Banner;
    std::string adAppId;
    std::string networkBanner;
    std::string networkRectBanner;
    std::string networkInterstitial;
    std::string networkRewarded;
    std::string videoNetworkId;

    void awake() override;
};

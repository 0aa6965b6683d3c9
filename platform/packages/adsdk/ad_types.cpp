/*
 * Names for the ad enums and the size arithmetic for banners. An adaptive size fixes its height
 * when it is made, from the screen at that moment; a smart banner gets its own only in resolve.
 */
#include "platform/packages/adsdk/ad_types.h"

#include <algorithm>
#include <cmath>

#include "platform/packages/adsdk/mobile_ads.h"

namespace platform::ads {

const char* formatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded video";
    }
    return "ad";
}

const char* positionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "Top";
        case AdPosition::Bottom: return "Bottom";
        case AdPosition::TopLeft: return "TopLeft";
        case AdPosition::TopRight: return "TopRight";
        case AdPosition::BottomLeft: return "BottomLeft";
        case AdPosition::BottomRight: return "BottomRight";
        case AdPosition::Center: return "Center";
    }
    return "?";
}

AdSize AdSize::anchoredAdaptive(int width) {
    if (width <= 0) return AdSize(0, 0, Type::AnchoredAdaptive);
    const float screenHeightDp = MobileAds::screenSize().y / MobileAds::displayScale();
    // The outer max keeps the cap at 50 or more, since std::clamp needs low <= high: a 300 dp
    // screen gives 45, raised to 50. At 720 dp, 108 drops to 90, so a width of 1280 (200 by ratio)
    // ends at 90.
    const int cap = std::max(50, std::min(90, static_cast<int>(std::floor(screenHeightDp * 0.15f))));
    const int height = std::clamp(static_cast<int>(std::lround(width / 6.4)), 50, cap);
    return AdSize(width, height, Type::AnchoredAdaptive);
}

Vec2 AdSize::resolve(Vec2 screenDp) const {
    if (type_ != Type::SmartBanner) return {static_cast<float>(width_), static_cast<float>(height_)};
    // Limits are inclusive: 400 dp still gives 32, 720 still 50.
    const float height = screenDp.y <= 400 ? 32.0f : screenDp.y <= 720 ? 50.0f : 90.0f;
    return {screenDp.x, height};
}

}  // namespace platform::ads

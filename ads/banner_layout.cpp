// The game's banner enumerations mapped to the ad SDK's.

#include "ads/banner_position.h"
#include "ads/banner_size.h"

using platform::ads::AdPosition;
using platform::ads::AdSize;

AdPosition toAdPosition(BannerPosition position) {
    switch (position) {
        case BannerPosition::Bottom: return AdPosition::Bottom;
        case BannerPosition::Top: return AdPosition::Top;
        case BannerPosition::TopLeft: return AdPosition::TopLeft;
        case BannerPosition::TopRight: return AdPosition::TopRight;
        case BannerPosition::BottomLeft: return AdPosition::BottomLeft;
        case BannerPosition::BottomRight: return AdPosition::BottomRight;
        case BannerPosition::Center: return AdPosition::Center;
    }
    // Reached by a number outside the enumeration, such as 9 cast to BannerPosition.
    return AdPosition::Bottom;
}

// With a safe area of 1080, a full width of 1170 and a scale of 2.75, the result is 1080 / 2.75 =
// 392.7, cut to 392. A safe area of 0 gives 1170 / 2.75, cut to 425. A scale of 0 or less skips
// the division, which gives 1080.
int adaptiveBannerWidth(float safeAreaWidth, float fullWidth, float displayScale) {
    const float width = safeAreaWidth > 0 ? safeAreaWidth : fullWidth;
    return displayScale > 0 ? static_cast<int>(width / displayScale) : static_cast<int>(width);
}

// The three measurements count for Adaptive alone; the fixed sizes ignore them.
AdSize toAdSize(BannerSize size, float safeAreaWidth, float fullWidth, float displayScale) {
    switch (size) {
        case BannerSize::Banner: return AdSize::Banner;
        case BannerSize::SmartBanner: return AdSize::SmartBanner;
        case BannerSize::MediumRectangle: return AdSize::MediumRectangle;
        case BannerSize::IABBanner: return AdSize::IABBanner;
        case BannerSize::Leaderboard: return AdSize::Leaderboard;
        case BannerSize::Adaptive:
            return AdSize::anchoredAdaptive(adaptiveBannerWidth(safeAreaWidth, fullWidth, displayScale));
    }
    return AdSize::Banner;
}

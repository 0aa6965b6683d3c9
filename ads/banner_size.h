#pragma once
// The banner's size; Adaptive is the SDK's anchored adaptive banner for a width worked out when
// the ad service starts.

#include "platform/core/enum_names.h"
#include "platform/packages/adsdk/ad_types.h"

CC_ENUM(BannerSize, Banner = 0, SmartBanner = 1, MediumRectangle = 2, IABBanner = 3, Leaderboard = 4, Adaptive = 5)

// The adaptive width: the safe area's width when above 0, else the full screen width, divided
// by the display scale, truncated.
int adaptiveBannerWidth(float safeAreaWidth, float fullWidth, float displayScale);
platform::ads::AdSize toAdSize(BannerSize size, float safeAreaWidth, float fullWidth, float displayScale);

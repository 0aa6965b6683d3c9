#pragma once
// Where the banner sits; each maps to the ad SDK's position of the same name.

#include "platform/core/enum_names.h"
#include "platform/packages/adsdk/ad_types.h"

CC_ENUM(BannerPosition, Bottom = 0, Top = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6)

platform::ads::AdPosition toAdPosition(BannerPosition position);

/*
 * Gives each handler class its own pair of names by passing PromoFiles a .json file name and a
 * prefix ending in an underscore. No two classes here share either string. They add no members, so
 * copying one into a plain PromoFiles loses nothing.
 */
#pragma once
// The cache file names of each promo handler class.

#include "promo/promo_files.h"

class SelfCrossPromoUtils : public PromoFiles {
public:
    SelfCrossPromoUtils() : PromoFiles("Orvanta_SelfCrossPromo.json", "SelfCrossPromo_") {}
};

class NativeAdsUtils : public PromoFiles {
public:
    NativeAdsUtils() : PromoFiles("Orvanta_NativeAds.json", "NativeAds_") {}
};

class GameLink2Utils : public PromoFiles {
public:
    GameLink2Utils() : PromoFiles("GameLink2_NativeAds.json", "Gamelink2NativeAds_") {}
};

class GameLink3Utils : public PromoFiles {
public:
    GameLink3Utils() : PromoFiles("GameLink3_NativeAds.json", "Gamelink3NativeAds_") {}
};

class IconLinkUtils : public PromoFiles {
public:
    IconLinkUtils() : PromoFiles("icon_Ads.json", "IconAds_") {}
};

// The more-apps page's file names.
class Utils : public PromoFiles {
public:
    Utils() : PromoFiles("Orvanta_MoreApps.json", "MoreAppIcon_") {}
};

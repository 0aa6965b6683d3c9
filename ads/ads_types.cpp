/*
 * Enters two enumerations and nine components in the type registry as the module "ads", under the
 * names given as strings.
 */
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
    // When beginModule returns false, nothing below is registered.
    if (!r.beginModule("ads")) return;
    // The enumerations come ahead of AdNetwork_Zel and AdsIds_Zel, whose describe functions list
    // fields of these two types.
    r.enumType<BannerPosition>("BannerPosition");
    r.enumType<BannerSize>("BannerSize");
    r.component<AdNetwork_Zel>("AdNetwork_Zel");
    r.component<AdsIds_Zel>("AdsIds_Zel");
    r.component<Data>("Data");
    r.component<RewardedAdsController>("RewardedAdsController");
    r.component<RewardedAdButton>("RewardedAdButton");
    r.component<Adscaller_Zel>("Adscaller_Zel");
    r.component<RectBannerManager>("RectBannerManager");
    r.component<DestroyAdsLoadPannel>("DestroyAdsLoadPannel");
    r.component<CheckInternetPing_Zel>("CheckInternetPing_Zel");
}

/*
 * Fixes what the shared panel code needs for this class: its cache files, log prefix, full
 * logging, and hiding on a pick of the game itself.
 */
#include "promo/native_ads_handler.h"

#include "platform/core/type_builder.h"
#include "promo/promo_utils.h"

bool NativeAdsHandler::_updatesChecked = false;

NativeAdsHandler::NativeAdsHandler() : PromoPanelHandler(NativeAdsUtils(), "NativeAds: ", Logs::All, OwnApp::Hide) {}

void NativeAdsHandler::describe(platform::TypeBuilder<NativeAdsHandler>& t) {
    t.field("closeButton", &NativeAdsHandler::closeButton).staticField("_updatesChecked", &NativeAdsHandler::_updatesChecked);
}

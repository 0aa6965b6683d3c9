/*
 * Tells the type registry about the promo module: one record, then the components with the base
 * each one is declared under. The handlers form a small tree: the panel handlers sit under
 * PromoPanelHandler, which sits under PromoHandler, while MoreAppsHandler hangs directly from
 * PromoHandler.
 */
#include "promo/promo_types.h"

#include "platform/core/type_registry.h"
#include "promo/game_link2_handler.h"
#include "promo/game_link3_handler.h"
#include "promo/icon_link_handler.h"
#include "promo/item_element.h"
#include "promo/item_loader.h"
#include "promo/item_view.h"
#include "promo/more_apps_handler.h"
#include "promo/more_apps_scroll_controller.h"
#include "promo/native_ads_handler.h"
#include "promo/self_cross_promotion_handler.h"

void registerPromoTypes(platform::TypeRegistry& r) {
    // When beginModule returns false, nothing below is registered.
    if (!r.beginModule("promo")) return;
    r.record<ItemElement>("ItemElement");
    r.component<PromoHandler>("PromoHandler");
    // The second template argument names the base; here each base is registered before the types
    // that name it.
    r.component<PromoPanelHandler, PromoHandler>("PromoPanelHandler");
    r.component<SelfCrossPromotionHandler, PromoPanelHandler>("SelfCrossPromotionHandler");
    r.component<NativeAdsHandler, PromoPanelHandler>("NativeAdsHandler");
    r.component<GameLink2Handler, PromoPanelHandler>("GameLink2Handler");
    r.component<GameLink3Handler, PromoPanelHandler>("GameLink3Handler");
    r.component<IconLinkHandler, PromoPanelHandler>("IconLinkHandler");
    r.component<MoreAppsHandler, PromoHandler>("MoreAppsHandler");
    r.component<ItemLoader>("ItemLoader");
    r.component<ItemView>("ItemView");
    r.component<MoreAppsScrollController>("MoreAppsScrollController");
}

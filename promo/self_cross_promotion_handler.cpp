/*
 * Configures the shared panel base for this handler and exposes its fields by name; the panel's
 * behaviour comes from the base class.
 */
#include "promo/self_cross_promotion_handler.h"

#include "platform/core/type_builder.h"
#include "promo/promo_utils.h"

// One flag for the whole class, so it outlives any single panel.
bool SelfCrossPromotionHandler::_updatesChecked = false;

SelfCrossPromotionHandler::SelfCrossPromotionHandler() : PromoPanelHandler(SelfCrossPromoUtils(), "SelfCrossPromo: ", Logs::All, OwnApp::Hide) {}

void SelfCrossPromotionHandler::describe(platform::TypeBuilder<SelfCrossPromotionHandler>& t) {
    t.field("OkBtn", &SelfCrossPromotionHandler::OkBtn)
        .field("closeBtn", &SelfCrossPromotionHandler::closeBtn)
        .staticField("_updatesChecked", &SelfCrossPromotionHandler::_updatesChecked);
}

#include "ads/rect_banner_manager.h"

#include "ads/ad_network_zel.h"
#include "platform/core/type_builder.h"

void RectBannerManager::onEnable() {
    if (!isReverse) {
        AdNetwork_Zel::RectbannerShow();
        return;
    }
    AdNetwork_Zel::RectbannerHide();
    // A show still on its way would bring it back; hide once more shortly after.
    invoke("HideBanner", 0.1f);
}

void RectBannerManager::onDisable() {
    if (isReverse)
        AdNetwork_Zel::RectbannerShow();
    else
        AdNetwork_Zel::RectbannerHide();
}

void RectBannerManager::HideBanner() { AdNetwork_Zel::RectbannerHide(); }

void RectBannerManager::describe(platform::TypeBuilder<RectBannerManager>& t) {
    t.field("isReverse", &RectBannerManager::isReverse)
        .op("HideBanner", &RectBannerManager::HideBanner);
}

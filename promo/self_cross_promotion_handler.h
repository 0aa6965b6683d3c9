/*
 * Plugs this panel's own button, close object and flag into PromoPanelHandler through three
 * overrides, so the base can work with them without knowing this class.
 */
#pragma once
// SelfCrossPromotionHandler: the publisher's own promo panel: one random app, opened by PlayBtn or OkBtn.

#include <string>

#include "promo/promo_panel_handler.h"

class SelfCrossPromotionHandler : public PromoPanelHandler {
public:
    static void describe(platform::TypeBuilder<SelfCrossPromotionHandler>& t);
    SelfCrossPromotionHandler();
    platform::Ref<platform::Button> OkBtn;
    platform::Ref<platform::GameObject> closeBtn;
    static bool _updatesChecked;

    platform::Routine updateMoreAppsPage(std::string responseJson) { return updateDescriptor(std::move(responseJson)); }

protected:
    // The reference lets the base write the flag; a const method can return it because the member
    // is static.
    bool& updatesCheckedFlag() const override { return _updatesChecked; }
    platform::Ref<platform::GameObject> closeObject() const override { return closeBtn; }
    platform::Ref<platform::Button> secondButton() const override { return OkBtn; }
};

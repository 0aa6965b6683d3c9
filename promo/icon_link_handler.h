/*
 * Adapts the common panel base class by supplying a close object and an update flag through two
 * overrides.
 */
#pragma once
// IconLinkHandler: a small icon link to another app; it never logs.

#include <string>

#include "promo/promo_panel_handler.h"

class IconLinkHandler : public PromoPanelHandler {
public:
    static void describe(platform::TypeBuilder<IconLinkHandler>& t);
    IconLinkHandler();
    platform::Ref<platform::GameObject> closeButton;
    static bool _updatesChecked;

    platform::Routine updateNativeAds(std::string responseJson) { return updateDescriptor(std::move(responseJson)); }

protected:
    // A const method can hand out a writable reference here because the flag is static.
    bool& updatesCheckedFlag() const override { return _updatesChecked; }
    platform::Ref<platform::GameObject> closeObject() const override { return closeButton; }
};

/*
 * Adapts the shared panel code to one class by lending it a close button and a flag.
 */
#pragma once
// NativeAdsHandler: a native-ad style promo panel: one random app, opened by PlayBtn.

#include <string>

#include "promo/promo_panel_handler.h"

class NativeAdsHandler : public PromoPanelHandler {
public:
    static void describe(platform::TypeBuilder<NativeAdsHandler>& t);
    NativeAdsHandler();
    platform::Ref<platform::GameObject> closeButton;
    // Shared by all instances, so once one has begun a download, updateUI(false) on another starts
    // none.
    static bool _updatesChecked;

    platform::Routine updateNativeAds(std::string responseJson) { return updateDescriptor(std::move(responseJson)); }

protected:
    bool& updatesCheckedFlag() const override { return _updatesChecked; }
    platform::Ref<platform::GameObject> closeObject() const override { return closeButton; }
};

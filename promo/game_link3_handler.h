/*
 * Adapts the common panel base class by supplying a close object and an update flag through two
 * overrides.
 */
#pragma once
// GameLink3Handler: the second game-link panel, with files of its own.

#include <string>

#include "promo/promo_panel_handler.h"

class GameLink3Handler : public PromoPanelHandler {
public:
    static void describe(platform::TypeBuilder<GameLink3Handler>& t);
    GameLink3Handler();
    platform::Ref<platform::GameObject> closeButton;
    static bool _updatesChecked;

    platform::Routine updateNativeAds(std::string responseJson) { return updateDescriptor(std::move(responseJson)); }

protected:
    // Returned by reference so that the base class can set the flag as well as read it.
    bool& updatesCheckedFlag() const override { return _updatesChecked; }
    platform::Ref<platform::GameObject> closeObject() const override { return closeButton; }
};

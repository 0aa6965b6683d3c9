#pragma once
// GameLink2Handler: a game-link panel that never shows the game itself; logs only its informational lines.

#include <string>

#include "promo/promo_panel_handler.h"

class GameLink2Handler : public PromoPanelHandler {
public:
    static void describe(platform::TypeBuilder<GameLink2Handler>& t);
    GameLink2Handler();
    platform::Ref<platform::GameObject> closeButton;
    static bool _updatesChecked;

    platform::Routine updateNativeAds(std::string responseJson) { return updateDescriptor(std::move(responseJson)); }

protected:
    bool& updatesCheckedFlag() const override { return _updatesChecked; }
    platform::Ref<platform::GameObject> closeObject() const override { return closeButton; }
};

/*
 * Configures the panel base class with the result of GameLink3Utils() and registers the panel's
 * fields.
 */
#include "promo/game_link3_handler.h"

#include "platform/core/type_builder.h"
#include "promo/promo_utils.h"

// Separate from GameLink2Handler's flag, so neither affects the other.
bool GameLink3Handler::_updatesChecked = false;

GameLink3Handler::GameLink3Handler() : PromoPanelHandler(GameLink3Utils(), "NativeAds: ", Logs::InfoOnly, OwnApp::RePick) {}

void GameLink3Handler::describe(platform::TypeBuilder<GameLink3Handler>& t) {
    t.field("closeButton", &GameLink3Handler::closeButton).staticField("_updatesChecked", &GameLink3Handler::_updatesChecked);
}

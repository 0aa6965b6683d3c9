/*
 * Configures the panel base class with the result of GameLink2Utils() and registers the panel's
 * fields.
 */
#include "promo/game_link2_handler.h"

#include "platform/core/type_builder.h"
#include "promo/promo_utils.h"

// One flag for all instances, false at process start.
bool GameLink2Handler::_updatesChecked = false;

GameLink2Handler::GameLink2Handler() : PromoPanelHandler(GameLink2Utils(), "NativeAds: ", Logs::InfoOnly, OwnApp::RePick) {}

void GameLink2Handler::describe(platform::TypeBuilder<GameLink2Handler>& t) {
    t.field("closeButton", &GameLink2Handler::closeButton).staticField("_updatesChecked", &GameLink2Handler::_updatesChecked);
}

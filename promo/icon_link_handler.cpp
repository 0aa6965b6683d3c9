/*
 * Configures the panel base class with the result of IconLinkUtils() and registers the panel's
 * fields.
 */
#include "promo/icon_link_handler.h"

#include "platform/core/type_builder.h"
#include "promo/promo_utils.h"

// Shared by all instances and not saved between runs.
bool IconLinkHandler::_updatesChecked = false;

IconLinkHandler::IconLinkHandler() : PromoPanelHandler(IconLinkUtils(), "", Logs::None, OwnApp::RePick) {}

void IconLinkHandler::describe(platform::TypeBuilder<IconLinkHandler>& t) {
    t.field("closeButton", &IconLinkHandler::closeButton).staticField("_updatesChecked", &IconLinkHandler::_updatesChecked);
}

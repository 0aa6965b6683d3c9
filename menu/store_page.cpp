/*
 * Joins the prefix and the identifier as they are, adding no separator.
 */
#include "menu/store_page.h"

#include "platform/system/app_settings.h"
#include "platform/system/application.h"

std::string ownStorePage() {
    return platform::appSettings().storePagePrefix + platform::Application::identifier();
}

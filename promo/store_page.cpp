/*
 * Turns a package id into an openable address in two gates: the id is checked before it is joined
 * to the prefix, then the joined address is checked as a whole. open() goes through addressFor, so
 * it cannot skip either.
 */
#include "promo/store_page.h"

#include "platform/core/log.h"
#include "platform/system/app_settings.h"
#include "platform/system/application.h"
#include "promo/cross_promo_descriptor.h"

std::string StorePage::addressFor(const std::string& id) {
    if (!CrossPromoDescriptor::isValidStoreId(id)) {
        platform::log::error("promo: store page refused: '" + id + "' is no store package id");
        return {};
    }
    std::string address = platform::appSettings().storePagePrefix + id;
    if (!platform::Application::isOpenableAddress(address)) {
        platform::log::error("promo: store page refused: '" + address +
                             "' is no http, https or store address (storePagePrefix of the app settings)");
        return {};
    }
    return address;
}

bool StorePage::open(const std::string& id) {
    const std::string address = addressFor(id);
    // An empty address was already logged, so OpenURL is not called for it.
    return !address.empty() && platform::Application::OpenURL(address);
}

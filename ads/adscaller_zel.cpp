/*
 * Asks the ad service for an interstitial on enabling; if none is loaded, that call starts a load
 * and shows nothing.
 */
#include "ads/adscaller_zel.h"

#include <exception>

#include "ads/ad_network_zel.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

void Adscaller_Zel::onEnable() { NetworkInterstitail(); }

void Adscaller_Zel::NetworkInterstitail() {
    // An exception from the ad call ends here as a log line, so enabling carries on.
    try {
        AdNetwork_Zel::ShowInterstitial();
    } catch (const std::exception& e) {
        platform::log::error(e.what());
    }
}

void Adscaller_Zel::describe(platform::TypeBuilder<Adscaller_Zel>& t) {
    t.op("NetworkInterstitail", &Adscaller_Zel::NetworkInterstitail);
}

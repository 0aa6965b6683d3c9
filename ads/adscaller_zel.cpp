#include "ads/adscaller_zel.h"

#include <exception>

#include "ads/ad_network_zel.h"
#include "platform/core/log.h"

void Adscaller_Zel::onEnable() { NetworkInterstitail(); }

void Adscaller_Zel::NetworkInterstitail() {
    try {
        AdNetwork_Zel::ShowInterstitial();
    } catch (const std::exception& e) {
        platform::log::error(e.what());
    }
}

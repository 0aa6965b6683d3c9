#pragma once
// Shows an interstitial whenever its panel (a loading panel, say) is enabled.

#include "platform/core/component.h"

class Adscaller_Zel : public platform::Component {
public:
    void onEnable() override;
    void NetworkInterstitail();
};

#pragma once
// Shows an interstitial whenever its panel (a loading panel, say) is enabled.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class Adscaller_Zel : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Adscaller_Zel>& t);

    void onEnable() override;
    void NetworkInterstitail();
};

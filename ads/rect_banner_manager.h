#pragma once
// Shows the rectangle banner with its panel, or (isReverse) hides it while the panel shows.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class RectBannerManager : public platform::Component {
public:
    static void describe(platform::TypeBuilder<RectBannerManager>& t);

    bool isReverse = false;

    void onEnable() override;
    void onDisable() override;
    void HideBanner();
};

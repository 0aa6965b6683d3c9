#pragma once
// Shows the rectangle banner with its panel, or (isReverse) hides it while the panel shows.

#include "platform/core/component.h"

class RectBannerManager : public platform::Component {
public:
    bool isReverse = false;

    void onEnable() override;
    void onDisable() override;
    void HideBanner();
};

#pragma once
// A short "ad is loading" panel that removes itself 0.3 s after it shows.

#include "platform/core/component.h"

class DestroyAdsLoadPannel : public platform::Component {
public:
    void onEnable() override;
};

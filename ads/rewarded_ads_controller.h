#pragma once
// Shows a rewarded video when one is loaded; the first controller made is the one every scene
// reaches, and it lives across scene loads.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class RewardedAdsController : public platform::Component {
public:
    static void describe(platform::TypeBuilder<RewardedAdsController>& t);

    static platform::Ref<RewardedAdsController> Instance;

    void awake() override;
    void ShowRewardedAd();
};

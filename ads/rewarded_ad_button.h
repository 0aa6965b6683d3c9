#pragma once
// For scene buttons that ask for a rewarded video with a fixed request code.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class RewardedAdButton : public platform::Component {
public:
    static void describe(platform::TypeBuilder<RewardedAdButton>& t);

    void RewardedAd(int Adtype);
};

#pragma once
// For scene buttons that ask for a rewarded video with a fixed request code.

#include "platform/core/component.h"

class RewardedAdButton : public platform::Component {
public:
    void RewardedAd(int Adtype);
};

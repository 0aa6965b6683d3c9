#pragma once
// Data: the reward router. A requester writes its request code into AdType before asking for a
// rewarded video; when the ad network reports the reward earned, RewardedAdWatched pays by code:
// 1 coins, 4 the level reward again, 5 a revive, 6 video-store progress, 8 the daily prize
// again. Its object also starts the analytics service.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class Data : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Data>& t);

    static int AdType;

    void start() override;
    static void RewardedAdWatched();
};

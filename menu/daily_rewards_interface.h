#pragma once
// DailyRewardsInterface: the menu's seven-day reward window on top of the daily-rewards
// calendar: presents a claimed prize and offers to double a coin prize with a video.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class DailyRewardsInterface : public platform::Component {
public:
    static void describe(platform::TypeBuilder<DailyRewardsInterface>& t);

    // The calendar's claim notification: presents the prize of `day` (1 to 7).
    void OnClaimPrize(int day);
    // The double-prize video has paid (the reward router, code 8).
    void Close2xReward();
};

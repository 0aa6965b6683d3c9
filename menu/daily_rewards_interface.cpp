#include "menu/daily_rewards_interface.h"

#include "platform/core/type_builder.h"

void DailyRewardsInterface::OnClaimPrize(int) {}

void DailyRewardsInterface::Close2xReward() {}

void DailyRewardsInterface::describe(platform::TypeBuilder<DailyRewardsInterface>& t) {
    t.op("OnClaimPrize", &DailyRewardsInterface::OnClaimPrize)
        .op("Close2xReward", &DailyRewardsInterface::Close2xReward);
}

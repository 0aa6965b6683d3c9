/*
 * Defines the claim channel, one for the whole program because it is static, and registers the
 * calendar's prize record and component.
 */
#include "platform/packages/daily/daily_rewards.h"

#include "platform/core/type_builder.h"
#include "platform/core/type_registry.h"
#include "platform/ui/sprite.h"

namespace platform {

EventChannel<int> DailyRewards::onClaimPrize;

void DailyReward::describe(RecordBuilder<DailyReward>& t) {
    t.field("unit", &DailyReward::unit)
        .field("reward", &DailyReward::reward)
        .field("sprite", &DailyReward::sprite)
        .field("successMessage", &DailyReward::successMessage);
}

void DailyRewards::describe(TypeBuilder<DailyRewards>&) {}

void registerDailyTypes(TypeRegistry& r) {
    // When beginModule returns false, none of the module's types is registered by this call.
    if (!r.beginModule("daily")) return;
    r.record<DailyReward>("DailyReward");
    r.component<DailyRewards>("DailyRewards");
}

}  // namespace platform

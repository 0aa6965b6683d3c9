#pragma once
// DailyRewardTile: one day of the calendar's grid: its day number, its prize, and a mark per
// state (claimed, claimable now, not yet), exactly one of which shows.

#include <string>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/packages/daily/daily_rewards.h"

namespace platform {

class Image;
class Text;

CC_ENUM(DailyRewardState, Unavailable, Available, Claimed)

class DailyRewardTile : public Component {
public:
    static void describe(TypeBuilder<DailyRewardTile>& t);

    int day = 0;
    DailyReward reward;
    DailyRewardState state = DailyRewardState::Unavailable;
    Ref<Text> textDay;      // "Day 3"
    Ref<Text> textReward;   // "1000 coins" for coins, the unit alone for a vehicle
    Ref<Image> imageReward;
    Ref<GameObject> claimed;
    Ref<GameObject> available;
    Ref<GameObject> unavailable;

    // Shows the day, the prize and the state's mark.
    void Refresh();
};

}  // namespace platform

#pragma once
// The daily-rewards calendar: seven days of prizes, one claim per claim interval, the last claim
// kept in the store. A claim raises `onClaimPrize` with the claimed day (1 to 7); the game's menu
// pays the prize and its panel presents it.

#include <string>

#include "platform/core/component.h"
#include "platform/core/event_channel.h"
#include "platform/core/field_traits.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {

class Sprite;
class TypeRegistry;

// One day's prize as the panel shows it. A `reward` below 2 marks a vehicle prize.
struct DailyReward : Record {
    static void describe(RecordBuilder<DailyReward>& t);
    std::string unit;
    int reward = 0;
    Ref<Sprite> sprite;
    std::string successMessage;
};

class DailyRewards : public Component {
public:
    static void describe(TypeBuilder<DailyRewards>& t);

    // Raised with the claimed day, 1 to 7, synchronously inside a claim.
    static EventChannel<int> onClaimPrize;
};

void registerDailyTypes(TypeRegistry& r);

}  // namespace platform

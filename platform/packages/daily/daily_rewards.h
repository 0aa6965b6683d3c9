#pragma once
// The daily-rewards calendar: seven days of prizes, one claim per claim interval, the last claim
// kept in the store. A claim raises `onClaimPrize` with the claimed day (1 to 7); the game's menu
// pays the prize and its panel presents it.
//
// Rules:
// - A fresh store offers day 1 at once.
// - After a claim of day d at time T, the next claim opens at T + interval and gives day d + 1
//   (day 7 is followed by day 1 again).
// - A missed day: with `missedDay` Reset (the default), a claim more than two intervals after
//   the last one starts again at day 1; with Keep, it simply gives the next day.
// - Times are whole seconds of the wall clock. A stored claim time that lies ahead of the clock
//   (the clock was set back, or the store was tampered with) is repaired to now and logged; the
//   next claim then opens one interval from now. So turning the clock back never pays twice.
// - The claim is stored before `onClaimPrize` is raised: a subscriber that fails cannot make
//   the same day claimable again.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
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

// What a claim after a missed day gives.
CC_ENUM(DailyMissedDay, Reset, Keep)

class DailyRewards : public Component {
public:
    static void describe(TypeBuilder<DailyRewards>& t);

    static constexpr int kDays = 7;
    static constexpr const char* kLastClaimTimeKey = "DailyRewardsLastClaimTime";  // string, epoch seconds
    static constexpr const char* kLastClaimDayKey = "DailyRewardsLastClaimDay";    // int, 1 to 7

    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    // Raised with the claimed day, 1 to 7, synchronously inside a claim.
    static EventChannel<int> onClaimPrize;

    // Scene data.
    std::vector<DailyReward> rewards;  // day 1 first
    float claimIntervalHours = 24;
    DailyMissedDay missedDay = DailyMissedDay::Reset;
    bool keepOpen = false;  // the window stays open after a claimed prize is closed

    // Null: the system clock.
    void setClock(WallClock clock) { clock_ = std::move(clock); }

    struct Status {
        bool claimable = false;
        int claimableDay = 0;        // the day a claim gives now; 0 when not claimable
        int claimedThrough = 0;      // days of the running week already claimed, 0 to 7
        int64_t secondsLeft = 0;     // until the next claim opens; 0 when claimable
    };
    // Reads the stored claim; repairs (and stores) a claim time ahead of the clock.
    Status status();
    bool canClaim() { return status().claimable; }

    // The prize of `day` (1-based), or null when the list has none.
    const DailyReward* GetReward(int day) const;

    // Claims today's prize when one is claimable; otherwise does nothing but log.
    void ClaimPrize();
    // Forgets the stored claim: day 1 is offered at once (debug panels).
    void Reset();

private:
    int64_t now() const;
    int64_t intervalSeconds();

    WallClock clock_;
    bool intervalReported_ = false;
};

void registerDailyTypes(TypeRegistry& r);

}  // namespace platform

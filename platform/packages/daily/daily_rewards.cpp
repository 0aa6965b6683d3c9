#include "platform/packages/daily/daily_rewards.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/type_registry.h"
#include "platform/packages/daily/daily_reward_tile.h"
#include "platform/store/store.h"
#include "platform/ui/sprite.h"

namespace platform {

EventChannel<int> DailyRewards::onClaimPrize;

namespace {

constexpr int64_t kDefaultIntervalSeconds = 24 * 3600;

bool parseSeconds(const std::string& text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

int64_t DailyRewards::now() const {
    const auto t = clock_ ? clock_() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

int64_t DailyRewards::intervalSeconds() {
    const double seconds = static_cast<double>(claimIntervalHours) * 3600.0;
    if (std::isfinite(seconds) && seconds >= 1) return static_cast<int64_t>(std::llround(seconds));
    if (!intervalReported_) {
        intervalReported_ = true;
        log::error(describeObject(this) + ": claimIntervalHours " + std::to_string(claimIntervalHours) +
                   " is not a usable interval; 24 hours are used");
    }
    return kDefaultIntervalSeconds;
}

DailyRewards::Status DailyRewards::status() {
    Status s;
    Store& st = store();
    if (!st.hasKey(kLastClaimTimeKey)) {
        s.claimable = true;
        s.claimableDay = 1;
        return s;
    }
    const int64_t current = now();
    const int64_t interval = intervalSeconds();

    int lastDay = st.getInt(kLastClaimDayKey, 0);
    if (lastDay < 0 || lastDay > kDays) {
        log::error(describeObject(this) + ": the stored last claimed day " + std::to_string(lastDay) +
                   " is not a day of the week; the week starts again");
        lastDay = 0;
        st.setInt(kLastClaimDayKey, 0);
    }

    int64_t last = 0;
    const std::string stored = st.getString(kLastClaimTimeKey);
    const bool readable = parseSeconds(stored, last);
    if (!readable || last > current) {
        log::error(describeObject(this) + ": the stored last claim time \"" + stored + "\" " +
                   (readable ? "lies ahead of the clock (" + std::to_string(current) + ")"
                             : "is not a time") +
                   "; it is set to now and the next prize waits a full interval");
        last = current;
        st.setString(kLastClaimTimeKey, std::to_string(current));
    }

    const int64_t elapsed = current - last;
    if (elapsed < interval) {
        s.claimedThrough = lastDay;
        s.secondsLeft = interval - elapsed;
        return s;
    }
    s.claimable = true;
    const bool missed = elapsed > 2 * interval;
    if ((missed && missedDay == DailyMissedDay::Reset) || lastDay >= kDays)
        s.claimableDay = 1;
    else
        s.claimableDay = lastDay + 1;
    s.claimedThrough = s.claimableDay - 1;
    return s;
}

const DailyReward* DailyRewards::GetReward(int day) const {
    if (day < 1 || day > static_cast<int>(rewards.size())) return nullptr;
    return &rewards[static_cast<size_t>(day - 1)];
}

void DailyRewards::ClaimPrize() {
    const Status s = status();
    if (!s.claimable) {
        log::info(describeObject(this) + ": no prize to claim for another " + std::to_string(s.secondsLeft) +
                  " s");
        return;
    }
    Store& st = store();
    st.setInt(kLastClaimDayKey, s.claimableDay);
    st.setString(kLastClaimTimeKey, std::to_string(now()));
    onClaimPrize.raise(s.claimableDay);
}

void DailyRewards::Reset() {
    store().deleteKey(kLastClaimTimeKey);
    store().deleteKey(kLastClaimDayKey);
}

void DailyReward::describe(RecordBuilder<DailyReward>& t) {
    t.field("unit", &DailyReward::unit)
        .field("reward", &DailyReward::reward)
        .field("sprite", &DailyReward::sprite)
        .field("successMessage", &DailyReward::successMessage);
}

void DailyRewards::describe(TypeBuilder<DailyRewards>& t) {
    t.field("rewards", &DailyRewards::rewards)
        .field("claimIntervalHours", &DailyRewards::claimIntervalHours)
        .field("missedDay", &DailyRewards::missedDay)
        .field("keepOpen", &DailyRewards::keepOpen)
        .op("ClaimPrize", &DailyRewards::ClaimPrize)
        .op("Reset", &DailyRewards::Reset);
}

void registerDailyTypes(TypeRegistry& r) {
    if (!r.beginModule("daily")) return;
    r.enumType<DailyMissedDay>("DailyMissedDay");
    r.enumType<DailyRewardState>("DailyRewardState");
    r.record<DailyReward>("DailyReward");
    r.component<DailyRewards>("DailyRewards");
    r.component<DailyRewardTile>("DailyRewardTile");
}

}  // namespace platform

/*
 * Turns the calendar's status into what the window shows. buildTiles has to run first, as it fills
 * the caller's list and numbers the tiles; refresh then compares those numbers with the status to
 * choose each tile's state. showTimeDue rewrites just the message between refreshes. A missing
 * list, button or text is skipped.
 */
#include "platform/packages/daily/daily_rewards_view.h"

#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/packages/daily/daily_reward_tile.h"
#include "platform/packages/daily/daily_rewards.h"
#include "platform/ui/text.h"

namespace platform {

void DailyRewardsView::buildTiles(const DailyRewards& calendar, const std::string& owner) const {
    if (!tiles) return;
    // Copies are made only for an empty list; a later call reuses the tiles and just renews their
    // days and prizes.
    if (tiles->empty()) {
        if (!tileTemplate || !tileParent) {
            log::error(owner + ": no day tile template or grid; the window shows no days");
            return;
        }
        for (size_t k = 0; k < calendar.rewards.size(); ++k) {
            GameObject* copy = tileTemplate->world().instantiate(*tileTemplate, tileParent);
            DailyRewardTile* tile = copy->getComponent<DailyRewardTile>();
            if (!tile) {
                log::error(owner + ": the day tile template " + describeObject(tileTemplate) +
                           " has no DailyRewardTile; the window shows no days");
                // The copy already exists in the world by now, so it is removed before giving up.
                tileTemplate->world().destroy(copy);
                return;
            }
            copy->setActive(true);
            tiles->push_back(tile);
        }
    }
    for (size_t k = 0; k < tiles->size(); ++k) {
        DailyRewardTile* tile = (*tiles)[k].get();
        // A tile that has gone keeps its slot, so the day numbers of those after it do not shift.
        if (!tile) continue;
        tile->day = static_cast<int>(k) + 1;
        if (const DailyReward* prize = calendar.GetReward(tile->day)) tile->reward = *prize;
    }
}

bool DailyRewardsView::refresh(DailyRewards& calendar) const {
    const DailyRewards::Status s = calendar.status();
    if (tiles) {
        for (const Ref<DailyRewardTile>& ref : *tiles) {
            DailyRewardTile* tile = ref.get();
            if (!tile) continue;
            // The claimed test comes first and wins. With claimedThrough 2 and claimableDay 3,
            // days 1 and 2 are Claimed, day 3 is Available and later days are Unavailable.
            if (tile->day <= s.claimedThrough)
                tile->state = DailyRewardState::Claimed;
            else if (tile->day == s.claimableDay)
                tile->state = DailyRewardState::Available;
            else
                tile->state = DailyRewardState::Unavailable;
            tile->Refresh();
        }
    }
    if (claimButton) claimButton->setActive(s.claimable);
    if (timeDue) timeDue->text = s.claimable ? kClaimableMessage : timeLeftText(s.secondsLeft);
    return s.claimable;
}

void DailyRewardsView::showTimeDue(DailyRewards& calendar) const {
    if (!timeDue) return;
    const DailyRewards::Status s = calendar.status();
    timeDue->text = s.claimable ? kClaimableMessage : timeLeftText(s.secondsLeft);
}

std::string DailyRewardsView::timeLeftText(int64_t seconds) {
    // A due time already past counts as zero. 18729 seconds give 5 hours, 312 % 60 = 12 minutes
    // and 9 seconds, so "05:12:09".
    if (seconds < 0) seconds = 0;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "Next reward in %02lld:%02lld:%02lld",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return buffer;
}

}  // namespace platform

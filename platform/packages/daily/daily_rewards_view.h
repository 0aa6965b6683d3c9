#pragma once
// DailyRewardsView: the calendar as a window shows it: one tile per day made from a template
// under the grid, each tile's state, the claim button shown only while a prize is claimable, and
// the message line: "You can claim your reward!" or the time until the next prize. The window
// owns the objects; the view is handed them and keeps nothing of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace platform {

class DailyRewards;
class DailyRewardTile;
class GameObject;
class Text;
class Transform;

struct DailyRewardsView {
    static constexpr const char* kClaimableMessage = "You can claim your reward!";

    GameObject* tileTemplate = nullptr;
    Transform* tileParent = nullptr;  // the grid the tiles are made under
    std::vector<Ref<DailyRewardTile>>* tiles = nullptr;
    GameObject* claimButton = nullptr;
    Text* timeDue = nullptr;

    // Makes one tile per prize from the template when the list is still empty, and gives every
    // tile its day and prize. Logs (naming `owner`) what it cannot make.
    void buildTiles(const DailyRewards& calendar, const std::string& owner) const;
    // Tile states, claim button and message; whether a prize is claimable now.
    bool refresh(DailyRewards& calendar) const;
    // The message line alone, for every frame.
    void showTimeDue(DailyRewards& calendar) const;

    // "Next reward in 05:12:09"; hours go past 24 for longer intervals.
    static std::string timeLeftText(int64_t seconds);
};

}  // namespace platform

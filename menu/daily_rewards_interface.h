#pragma once
// DailyRewardsInterface: the menu's seven-day reward window on top of the daily-rewards
// calendar: presents a claimed prize and offers to double a coin prize with a video.
//
// The calendar is the DailyRewards component on this object, above it, or else the first one
// in the scene. The double-prize video pays each coin prize once: the router may report a
// reward of request 8 again while the window's object stays enabled, and the second report
// must not pay the same prize twice.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/packages/daily/daily_reward_tile.h"
#include "platform/packages/daily/daily_rewards.h"
#include "platform/packages/daily/daily_rewards_view.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

class DailyRewardsInterface : public platform::Component {
public:
    static void describe(platform::TypeBuilder<DailyRewardsInterface>& t);

    platform::Ref<platform::GameObject> dailyRewardPanel;
    platform::Ref<platform::GameObject> dailyRewardTile;
    platform::Ref<platform::GameObject> panelDebug;
    bool isDebug = false;
    platform::Ref<platform::GameObject> panelReward;
    platform::Ref<platform::GameObject> paneldailyReward;
    platform::Ref<platform::GameObject> AllRewardParent;
    platform::Ref<platform::GameObject> Jeep1;
    platform::Ref<platform::GameObject> jeep2;
    platform::Ref<platform::GameObject> jeep3;
    platform::Ref<platform::GameObject> Reward2x;
    platform::Ref<platform::Text> textReward;
    platform::Ref<platform::Text> rewardCounter;
    platform::Ref<platform::Text> Statments;
    platform::Ref<platform::Button> buttonCloseReward;
    platform::Ref<platform::GameObject> buttonClaimGo;
    platform::Ref<platform::GameObject> buttonCloseGo;
    platform::Ref<platform::Button> buttonClaim;
    platform::Ref<platform::Button> buttonClose;
    platform::Ref<platform::Text> textTimeDue;
    platform::Ref<platform::GridLayoutGroup> dailyRewardsGroup;
    platform::Ref<platform::ScrollRect> scrollRect;
    platform::Ref<platform::Image> imageReward;
    bool readyToClaim = false;
    std::vector<platform::Ref<platform::DailyRewardTile>> dailyRewardsUI;
    bool isDebugPanels = false;
    int currentRewardPrice = 0;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    // The calendar's claim notification: presents the prize of `day` (1 to 7).
    void OnClaimPrize(int day);
    // The double-prize video has paid (the reward router, code 8).
    void Close2xReward();
    // Delayed call: the coin prize's celebration effect.
    void OnEffect();

private:
    platform::DailyRewards* calendar();
    platform::DailyRewardsView view();
    // Tile states, claim button and message; keeps `readyToClaim`.
    void refresh();
    void claimPressed();
    void closeRewardPressed();
    void closePressed();

    platform::Ref<platform::DailyRewards> calendar_;
    bool calendarReported_ = false;
    bool doublePaid_ = false;  // the shown coin prize has been paid a second time
};

/*
 * Links the daily prize window to the scene's DailyRewards calendar. start() wires the buttons and
 * builds the day tiles, and update() watches for a change in what can be claimed. A claim press
 * asks the calendar for the prize; the onClaimPrize event brings the day to OnClaimPrize, which
 * swaps the day list for the prize panel. For a coin prize it also leaves the amount in
 * currentRewardPrice and clears doublePaid_, the two values Close2xReward works from. Each drawing
 * step goes through a short-lived view made from the window's references.
 */
#include "menu/daily_rewards_interface.h"

#include <climits>
#include <cstdint>
#include <string>

#include "hud/money_counter_auto.h"
#include "menu/coin_balance.h"
#include "menu/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "progress/prefs_manager.h"

// Looks among the parents first, then in the whole scene, and keeps what it finds. A failed search
// is remembered as well: update() asks on each call and would otherwise search and log each time.
// A calendar that turns up after such a failure is therefore not picked up.
platform::DailyRewards* DailyRewardsInterface::calendar() {
    if (platform::DailyRewards* c = calendar_.get()) return c;
    if (calendarReported_) return nullptr;
    platform::DailyRewards* found = getComponentInParent<platform::DailyRewards>(true);
    if (!found) found = world().findObjectOfType<platform::DailyRewards>(true);
    if (!found) {
        calendarReported_ = true;
        platform::log::error(platform::describeObject(this) +
                             ": no DailyRewards calendar in the scene; no day can be claimed");
        return nullptr;
    }
    calendar_ = found;
    return found;
}

// Collects the current references into a new view on each call. The tiles entry points at the
// dailyRewardsUI member, so tiles built through one view are there for the next; the view must not
// outlive this window.
platform::DailyRewardsView DailyRewardsInterface::view() {
    platform::DailyRewardsView v;
    v.tileTemplate = dailyRewardTile.get();
    if (platform::GridLayoutGroup* grid = dailyRewardsGroup.get()) v.tileParent = &grid->transform();
    v.tiles = &dailyRewardsUI;
    v.claimButton = buttonClaimGo.get();
    v.timeDue = textTimeDue.get();
    return v;
}

// Keeps readyToClaim in step with what the tiles show, which update() relies on. Without a
// calendar the old value stays.
void DailyRewardsInterface::refresh() {
    if (platform::DailyRewards* c = calendar()) readyToClaim = view().refresh(*c);
}

// The window listens only while enabled, so a prize claimed while it is disabled does not open the
// prize panel.
void DailyRewardsInterface::onEnable() {
    platform::DailyRewards::onClaimPrize.subscribe(this, &DailyRewardsInterface::OnClaimPrize);
}

void DailyRewardsInterface::onDisable() {
    platform::DailyRewards::onClaimPrize.unsubscribe(this, &DailyRewardsInterface::OnClaimPrize);
}

void DailyRewardsInterface::start() {
    platform::setActive(panelDebug, false);
    platform::setActive(buttonCloseGo, false);

    // The listeners hold a Ref instead of a bare this, because a button may outlive the window;
    // each press checks that the window is still there.
    const platform::Ref<DailyRewardsInterface> self = this;
    auto bind = [&](const platform::Ref<platform::Button>& button, const char* field,
                    void (DailyRewardsInterface::*handler)()) {
        // An unset button is logged and skipped, and the remaining ones are still bound.
        platform::Button* b = button.get();
        if (!b) {
            platform::log::error(platform::describeObject(this) + ": " + field + " is not set; it does nothing");
            return;
        }
        b->onClick.addListener([self, handler](const platform::Value&) {
            if (DailyRewardsInterface* window = self.get()) (window->*handler)();
        });
    };
    bind(buttonClaim, "buttonClaim", &DailyRewardsInterface::claimPressed);
    bind(buttonCloseReward, "buttonCloseReward", &DailyRewardsInterface::closeRewardPressed);
    bind(buttonClose, "buttonClose", &DailyRewardsInterface::closePressed);

    // The tiles have to exist before the refresh that follows can bring them up to date.
    if (platform::DailyRewards* c = calendar()) view().buildTiles(*c, platform::describeObject(this));
    refresh();
}

// Compares the calendar with the state last drawn, so the tiles are redrawn only on a change; at
// other times only the remaining time is updated.
void DailyRewardsInterface::update() {
    platform::DailyRewards* c = calendar();
    if (!c) return;
    // A prize that opens (or goes) while the window is up changes the tiles, not only the text.
    if (c->canClaim() != readyToClaim)
        refresh();
    else
        view().showTimeDue(*c);
}

void DailyRewardsInterface::claimPressed() {
    if (platform::DailyRewards* c = calendar()) c->ClaimPrize();
    // refresh() sets this again from the calendar; without one it stays false.
    readyToClaim = false;
    refresh();
}

void DailyRewardsInterface::closeRewardPressed() {
    platform::setActive(panelReward, false);
    platform::DailyRewards* c = calendar();
    // With no calendar this is false, and the whole window closes.
    const bool keepOpen = c && c->keepOpen;
    platform::setActive(dailyRewardPanel, keepOpen);
    // A window kept open shows its days again; an empty frame would leave no way to close it.
    if (keepOpen) {
        platform::setActive(paneldailyReward, true);
        refresh();
    }
    SoundManager::PlayClick();
}

void DailyRewardsInterface::closePressed() {
    platform::setActive(dailyRewardPanel, false);
    SoundManager::PlayClick();
}

// The panels are swapped before the prize is looked up, so the prize panel is up even when the
// calendar has no entry for the day.
void DailyRewardsInterface::OnClaimPrize(int day) {
    platform::setActive(panelReward, true);
    platform::setActive(paneldailyReward, false);

    platform::DailyRewards* c = calendar();
    const platform::DailyReward* prize = c ? c->GetReward(day) : nullptr;
    if (!prize) {
        platform::log::error(platform::describeObject(this) + ": the calendar has no prize for day " +
                             std::to_string(day) + "; nothing is shown");
        // currentRewardPrice still holds an earlier prize at this point, so the doubling offer is
        // taken away.
        platform::setActive(Reward2x, false);
        return;
    }
    if (platform::Image* image = imageReward.get()) image->sprite = prize->sprite;
    if (platform::Text* text = textReward.get()) text->text = prize->successMessage;

    // A reward below 2 is shown as a message and not counted up as coins. On days 3, 5 and 7 an
    // object comes with it: a reward of 1 on day 5 shows jeep2, on day 4 the text alone. A reward
    // of 500 takes the coin path below on any day.
    if (prize->reward < 2) {
        if (platform::Text* text = textReward.get()) text->gameObject().setActive(true);
        platform::setActive(AllRewardParent, false);
        if (day == 7) platform::setActive(jeep3, true);
        if (day == 5) platform::setActive(jeep2, true);
        if (day == 3) platform::setActive(Jeep1, true);
        platform::setActive(Reward2x, false);
        return;
    }

    if (platform::Text* text = textReward.get()) text->gameObject().setActive(false);
    platform::setActive(AllRewardParent, true);
    MoneyCounterAuto* counter = AllRewardParent ? AllRewardParent->getComponent<MoneyCounterAuto>() : nullptr;
    if (counter)
        counter->UpdateScore(prize->reward);
    else
        platform::log::error(platform::describeObject(this) +
                             ": AllRewardParent carries no MoneyCounterAuto; the prize is not counted up");
    if (platform::Text* text = Statments.get()) text->text = prize->successMessage;
    // An earlier prize may have left one of these showing.
    platform::setActive(Jeep1, false);
    platform::setActive(jeep2, false);
    platform::setActive(jeep3, false);
    // OnEffect is scheduled by its name, so renaming the method means changing this string too.
    invoke("OnEffect", 0.5f);
    platform::setActive(Reward2x, true);
    // Prepares Close2xReward: it pays this amount, and the cleared flag allows one such payment
    // for the new prize.
    currentRewardPrice = prize->reward;
    doublePaid_ = false;
}

void DailyRewardsInterface::OnEffect() {
    platform::GameObject* parent = AllRewardParent.get();
    // The child count is tested first because the effect is taken from child 0 below.
    if (!parent || parent->transform().childCount() == 0) {
        platform::log::error(platform::describeObject(this) +
                             ": AllRewardParent has no child for the celebration effect");
        return;
    }
    parent->transform().child(0)->gameObject().setActive(true);
}

// Adds currentRewardPrice to the balance once per coin prize: 300 coins and a prize of 500 give
// 800. A repeated call only logs, until OnClaimPrize clears the flag again. The window closes in
// both cases.
void DailyRewardsInterface::Close2xReward() {
    if (doublePaid_) {
        platform::log::info(platform::describeObject(this) + ": the double prize of " +
                            std::to_string(currentRewardPrice) + " coins was paid already");
    } else {
        doublePaid_ = true;
        // The sum is made in 64 bits because a balance near INT_MAX plus the prize would overflow
        // an int; the result is then capped at INT_MAX.
        const int64_t total = static_cast<int64_t>(shownCoinBalance()) + currentRewardPrice;
        PrefsManager::SetCoinsValue(total > INT_MAX ? INT_MAX : static_cast<int>(total));
    }
    platform::setActive(dailyRewardPanel, false);
}

void DailyRewardsInterface::describe(platform::TypeBuilder<DailyRewardsInterface>& t) {
    t.field("dailyRewardPanel", &DailyRewardsInterface::dailyRewardPanel)
        .field("dailyRewardTile", &DailyRewardsInterface::dailyRewardTile)
        .field("panelDebug", &DailyRewardsInterface::panelDebug)
        .field("isDebug", &DailyRewardsInterface::isDebug)
        .field("panelReward", &DailyRewardsInterface::panelReward)
        .field("paneldailyReward", &DailyRewardsInterface::paneldailyReward)
        .field("AllRewardParent", &DailyRewardsInterface::AllRewardParent)
        .field("Jeep1", &DailyRewardsInterface::Jeep1)
        .field("jeep2", &DailyRewardsInterface::jeep2)
        .field("jeep3", &DailyRewardsInterface::jeep3)
        .field("Reward2x", &DailyRewardsInterface::Reward2x)
        .field("textReward", &DailyRewardsInterface::textReward)
        .field("rewardCounter", &DailyRewardsInterface::rewardCounter)
        .field("Statments", &DailyRewardsInterface::Statments)
        .field("buttonCloseReward", &DailyRewardsInterface::buttonCloseReward)
        .field("buttonClaimGo", &DailyRewardsInterface::buttonClaimGo)
        .field("buttonCloseGo", &DailyRewardsInterface::buttonCloseGo)
        .field("buttonClaim", &DailyRewardsInterface::buttonClaim)
        .field("buttonClose", &DailyRewardsInterface::buttonClose)
        .field("textTimeDue", &DailyRewardsInterface::textTimeDue)
        .field("dailyRewardsGroup", &DailyRewardsInterface::dailyRewardsGroup)
        .field("scrollRect", &DailyRewardsInterface::scrollRect)
        .field("imageReward", &DailyRewardsInterface::imageReward)
        .field("readyToClaim", &DailyRewardsInterface::readyToClaim)
        .field("dailyRewardsUI", &DailyRewardsInterface::dailyRewardsUI)
        .field("isDebugPanels", &DailyRewardsInterface::isDebugPanels)
        .field("currentRewardPrice", &DailyRewardsInterface::currentRewardPrice)
        .op("OnClaimPrize", &DailyRewardsInterface::OnClaimPrize)
        .op("Close2xReward", &DailyRewardsInterface::Close2xReward)
        .op("OnEffect", &DailyRewardsInterface::OnEffect);
}

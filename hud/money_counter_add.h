#pragma once
// MoneyCounterAdd: the level-complete panel's payout. The moment the panel opens it pays the
// level reward and the coins picked up into the store, so leaving early loses nothing; then it
// counts the picked-up coins, the reward and the new total up on screen and freezes the level.
// A watched rewarded video pays the reward once more (DoubleReward).

#include "hud/money_counter_base.h"

class MoneyCounterAdd : public MoneyCounterBase {
public:
    static void describe(platform::TypeBuilder<MoneyCounterAdd>& t);

    platform::Ref<platform::GameObject> startsObj;
    platform::Ref<platform::GameObject> AllButton;
    platform::Ref<platform::GameObject> DoubleRewardBtn;

    void onEnable() override;
    void StartOn();
    void DoubleReward();

protected:
    void countFinished() override;

private:
    // The coins picked up in this attempt, as paid when the panel opened.
    int pickedUp() const;
};

#pragma once
// MoneyCounterFail: the level-fail panel's counter. It counts up the coins picked up in the
// failed attempt and the player's total and shows the attempt's time; it pays nothing.

#include "hud/money_counter_base.h"

class MoneyCounterFail : public MoneyCounterBase {
public:
    static void describe(platform::TypeBuilder<MoneyCounterFail>& t);

    platform::Ref<platform::GameObject> AllButton;
    platform::Ref<platform::GameObject> DoubleRewardBtn;

    void onEnable() override;
    void ScoreCounter() override;

protected:
    void countFinished() override;
};

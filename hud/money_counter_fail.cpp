/*
 * Fills the list with the attempt's coins and the stored total when the panel opens, and a second
 * later the base routine counts them up on texts 0 and 1. Text 2 takes the clock reading at once
 * and is not counted.
 */
#include "hud/money_counter_fail.h"

#include "level/counter_up.h"
#include "level/level_manger.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "progress/prefs_manager.h"

namespace {

int pickedUp() {
    const LevelManger* level = LevelManger::instance.get();
    return level ? level->coinsCounter : 0;
}

}  // namespace

void MoneyCounterFail::onEnable() {
    LevelManger* level = LevelManger::instance.get();
    CounterUp* clock = level ? level->counterUp.get() : nullptr;
    if (clock)
        show(2, clock->GetTime());
    else
        platform::log::error(platform::describeObject(this) + ": no level clock (LevelManger.counterUp); no time shown");
    // An entry's index picks its text, so leftovers of an unfinished count would shift both
    // amounts.
    addCointList.clear();
    addCointList.push_back(pickedUp());
    addCointList.push_back(PrefsManager::GetCoinsValue());
    platform::Time::setTimeScale(1);
    invoke("ScoreCounter", 1.0f);
}

void MoneyCounterFail::ScoreCounter() {
    // Set again in case the scale changed during the delay: the counting waits run on scaled time
    // and would stand still at 0.
    platform::Time::setTimeScale(1);
    MoneyCounterBase::ScoreCounter();
}

void MoneyCounterFail::countFinished() {
    if (AllButton) AllButton->setActive(true);
    show(0, pickedUp());
    show(1, PrefsManager::GetCoinsValue());
    addCointList.clear();
}

void MoneyCounterFail::describe(platform::TypeBuilder<MoneyCounterFail>& t) {
    t.field("AllButton", &MoneyCounterFail::AllButton).field("DoubleRewardBtn", &MoneyCounterFail::DoubleRewardBtn);
}

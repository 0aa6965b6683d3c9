/*
 * Feeds one amount into the shared counting routine: UpdateScore refills the list, the delayed
 * ScoreCounter walks it, and countFinished writes the exact amount and empties the list.
 */
#include "hud/money_counter_auto.h"

#include "platform/core/time.h"
#include "platform/core/type_builder.h"

void MoneyCounterAuto::UpdateScore(int value) {
    addCointList.clear();
    reward = value;
    addCointList.push_back(value);
    platform::Time::setTimeScale(1);
    show(0, "0");
    invoke("ScoreCounter", 0.2f);
}

void MoneyCounterAuto::countFinished() {
    show(0, reward);
    addCointList.clear();
}

void MoneyCounterAuto::describe(platform::TypeBuilder<MoneyCounterAuto>& t) {
    t.op("UpdateScore", &MoneyCounterAuto::UpdateScore);
}

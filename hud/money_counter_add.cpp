/*
 * Pays the level reward and the picked-up coins into the stored balance, then leaves the display
 * to delayed calls. onEnable() pays at once, fills addCointList and schedules StartOn and
 * ScoreCounter by name; countFinished() writes the final figures and freezes time. The balance is
 * complete before either delayed call runs, so the display does not decide what is paid.
 */
#include "hud/money_counter_add.h"

#include "level/level_manger.h"
#include "level/level_properties.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "progress/prefs_manager.h"

void MoneyCounterAdd::onEnable() {
    LevelManger* level = LevelManger::instance.get();
    if (!level) platform::log::error(platform::describeObject(this) + ": no level controller; the level pays nothing");
    const LevelProperties* props = level ? level->CurrentLevelProperties.get() : nullptr;
    if (level && !props)
        platform::log::error(platform::describeObject(this) + ": LevelManger.CurrentLevelProperties is not set; no reward");
    reward = props ? props->Reward : 0;
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + reward);
    addCointList.clear();
    // The order matches rows 0, 1 and 2 in countFinished(): picked up, reward, balance. The
    // balance is read after both payments, so 100 coins with a reward of 50 and 7 picked up give
    // 7, 50 and 157.
    addCointList.push_back(pickedUp());
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + pickedUp());
    addCointList.push_back(reward);
    addCointList.push_back(PrefsManager::GetCoinsValue());
    // Undoes the freeze that countFinished() may have left from an earlier run.
    platform::Time::setTimeScale(1);
    invoke("StartOn", 0.5f);
    invoke("ScoreCounter", 3.0f);
}

int MoneyCounterAdd::pickedUp() const {
    const LevelManger* level = LevelManger::instance.get();
    return level ? level->coinsCounter : 0;
}

void MoneyCounterAdd::StartOn() {
    if (startsObj) startsObj->setActive(true);
}

void MoneyCounterAdd::countFinished() {
    if (AllButton) AllButton->setActive(true);
    show(0, pickedUp());
    show(1, reward);
    show(2, PrefsManager::GetCoinsValue());
    addCointList.clear();
    platform::Time::setTimeScale(0);
}

// The reward was already paid once in onEnable(), so adding it again makes the double; picked-up
// coins are not doubled. From 157 with a reward of 50 the balance becomes 207 and the reward row
// shows 100. The button is hidden first because each call pays again.
void MoneyCounterAdd::DoubleReward() {
    if (DoubleRewardBtn) DoubleRewardBtn->setActive(false);
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + reward);
    show(2, PrefsManager::GetCoinsValue());
    show(1, 2 * reward);
}

void MoneyCounterAdd::describe(platform::TypeBuilder<MoneyCounterAdd>& t) {
    t.field("startsObj", &MoneyCounterAdd::startsObj)
        .field("AllButton", &MoneyCounterAdd::AllButton)
        .field("DoubleRewardBtn", &MoneyCounterAdd::DoubleRewardBtn)
        .op("StartOn", &MoneyCounterAdd::StartOn)
        .op("DoubleReward", &MoneyCounterAdd::DoubleReward);
}

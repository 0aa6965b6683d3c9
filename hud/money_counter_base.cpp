#include "hud/money_counter_base.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/text.h"

void MoneyCounterBase::ScoreCounter() { startRoutine(CountAll()); }

platform::Routine MoneyCounterBase::CountAll() {
    // The list may change while counting (the panel is left, a reward comes in): walk it by
    // index and read each entry as its turn comes.
    for (size_t i = 0; i < addCointList.size(); ++i) {
        tempMoney = 0;
        numOfiteration = stepsFor(i);
        const int entry = addCointList[i];
        // No steps would divide by zero: the whole entry then shows at once.
        const int steps = numOfiteration > 0 ? numOfiteration : 0;
        const int step = steps > 0 ? entry / steps : 0;
        const int rest = steps > 0 ? entry % steps : entry;
        for (int k = 0; k < steps; ++k) {
            if (platform::AudioSource* source = coinsSource.get()) source->PlayOneShot(coinsCountSound.get());
            tempMoney += step;
            show(i, tempMoney);
            co_await platform::WaitForSeconds{rate};
        }
        tempMoney += rest;
        show(i, tempMoney);
        if (platform::AudioSource* source = coinsSource.get()) source->Stop();
    }
    countFinished();
}

void MoneyCounterBase::show(size_t index, const std::string& value) const {
    if (index >= rewradMoneyText.size()) return;
    if (platform::Text* text = rewradMoneyText[index].get()) text->text = value;
}

void MoneyCounterBase::describe(platform::TypeBuilder<MoneyCounterBase>& t) {
    t.field("numOfiteration", &MoneyCounterBase::numOfiteration)
        .field("rate", &MoneyCounterBase::rate)
        .field("coinsSource", &MoneyCounterBase::coinsSource)
        .field("rewradMoneyText", &MoneyCounterBase::rewradMoneyText)
        .field("addCointList", &MoneyCounterBase::addCointList)
        .field("tempMoney", &MoneyCounterBase::tempMoney)
        .field("coinsCountSound", &MoneyCounterBase::coinsCountSound)
        .field("reward", &MoneyCounterBase::reward)
        .op("ScoreCounter", &MoneyCounterBase::ScoreCounter);
}

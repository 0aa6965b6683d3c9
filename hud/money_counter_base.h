#pragma once
// MoneyCounterBase: what the three coin counters share: the amounts to count, the texts they
// count on and the counting routine. Each entry of `addCointList` counts up on the text of the
// same index in whole steps, one coin sound per step and `rate` seconds of scaled time apart;
// what the truncated steps leave over is added at the end. The panels differ in what they put
// in the list, how many steps an entry takes and what they show once every entry is done.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Text;
}

class MoneyCounterBase : public platform::Component {
public:
    static void describe(platform::TypeBuilder<MoneyCounterBase>& t);

    int numOfiteration = 0;
    float rate = 0;
    platform::Ref<platform::AudioSource> coinsSource;
    std::vector<platform::Ref<platform::Text>> rewradMoneyText;
    std::vector<int> addCointList;
    int tempMoney = 0;
    platform::Ref<platform::AudioClip> coinsCountSound;
    int reward = 0;

    // Delayed call: counts the list up, then finishes the panel.
    virtual void ScoreCounter();

protected:
    // Steps for entry `index`; the panel counters use 3 for the first entry and 30 for the rest.
    virtual int stepsFor(size_t index) const { return index == 0 ? 3 : 30; }
    // Runs once every entry has been counted.
    virtual void countFinished() = 0;

    // Shows `value` on text `index`, when the panel has that text.
    void show(size_t index, const std::string& value) const;
    void show(size_t index, int value) const { show(index, std::to_string(value)); }

private:
    platform::Routine CountAll();
};

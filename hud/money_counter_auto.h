#pragma once
// MoneyCounterAuto: counts a single amount up on a menu claim panel in the scene's number of
// steps. The caller pays; this only shows.

#include "hud/money_counter_base.h"

class MoneyCounterAuto : public MoneyCounterBase {
public:
    static void describe(platform::TypeBuilder<MoneyCounterAuto>& t);

    void UpdateScore(int value);

protected:
    int stepsFor(size_t) const override { return numOfiteration; }
    void countFinished() override;
};

#pragma once
// CounterUp: the level's elapsed-time clock. It adds up game time until it is stopped at the
// finish and formats it for the results screens (mm:ss:xx, or mm:ss for events).

#include <string>

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class CounterUp : public platform::Component {
public:
    static void describe(platform::TypeBuilder<CounterUp>& t);

    float MiliSecondCount = 0;
    float secondsCount = 0;
    int minuteCount = 0;
    bool stopTimer = false;
    std::string timer;

    void start() override;
    void update() override;
    std::string GetTime();
    std::string GetTimeForEvent();

private:
    // Picks the third group when the scene's value is out of range and folds whole minutes
    // out of the seconds.
    void fold();
};

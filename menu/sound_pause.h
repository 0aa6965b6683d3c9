#pragma once
// The reversing beeper: a beep 0.1 s after it first runs, then every 1.1 s while its object
// stays active; once deactivated it stays silent.

#include "platform/core/component.h"
#include "platform/core/routine.h"

class SoundPause : public platform::Component {
public:
    void start() override;

private:
    platform::Routine playsound();
};

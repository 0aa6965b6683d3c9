#pragma once
// Hides its own object `time` seconds after it first runs.

#include "platform/core/component.h"

class LoadingScript : public platform::Component {
public:
    float time = 0;

    void start() override;
    void False();
};

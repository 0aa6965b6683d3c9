#pragma once
// Removes its object 10 seconds after it first runs (short-lived effects).

#include "platform/core/component.h"

class destroy : public platform::Component {
public:
    void start() override;
};

#pragma once
// The roundabout's slow turn: 18 degrees per second about the object's own vertical.

#include "platform/core/component.h"

class roundaboutrotate : public platform::Component {
public:
    void update() override;
};

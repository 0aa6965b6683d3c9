#pragma once
// Drifts its object along world z at timeToReachTarget metres per second.

#include "platform/core/component.h"

class ObjectMove : public platform::Component {
public:
    float timeToReachTarget = 0.05f;
    int activeWaypointIndex = 1;

    void update() override;
};

#pragma once
// Drifts its object along world z at timeToReachTarget metres per second.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class ObjectMove : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ObjectMove>& t);

    float timeToReachTarget = 0.05f;
    int activeWaypointIndex = 1;

    void update() override;
};

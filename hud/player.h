#pragma once
// Player: one racer's standing as its position tracker reports it: the waypoint it heads for
// and how far it still is from it.

#include <string>

#include "platform/core/field_traits.h"
#include "platform/core/type_builder_fwd.h"

struct Player : platform::Record {
    static void describe(platform::RecordBuilder<Player>& t);

    std::string name;
    int activeWaypointIndex = 0;
    float distanceToWaypoint = 0;
};

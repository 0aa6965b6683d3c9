#pragma once
// RacePositionTracker: on each racer of a race level. It follows the racer along its waypoints
// (the next one once the racer is within `reachRadius` of the one it heads for) and reports the
// racer's standing to the standings list every frame.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class RacePositionTracker : public platform::Component {
public:
    static void describe(platform::TypeBuilder<RacePositionTracker>& t);

    std::string racerName;  // empty: the racer's object name
    std::vector<platform::Ref<platform::Transform>> waypoints;
    // The waypoint the racer heads for; equals the number of waypoints once it passed the last.
    int activeWaypointIndex = 0;
    float reachRadius = 10;
    // The racer is the level's vehicle (LevelManger.selectPlayer), which is spawned at run time
    // and so cannot carry a tracker from the level's content; this tracker follows it.
    bool trackLevelVehicle = false;

    void update() override;

private:
    bool reportedGap_ = false;
};

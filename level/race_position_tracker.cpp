/*
 * Moves one racer's waypoint index forward and hands RankManager a Player record with the racer's
 * name, that index and the straight-line distance to the waypoint ahead. The index is kept between
 * frames and only grows once it is zero or more, so driving back does not undo progress.
 */
#include "level/race_position_tracker.h"

#include "hud/player.h"
#include "hud/rank_manager.h"
#include "level/level_manger.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"

void RacePositionTracker::update() {
    const int count = static_cast<int>(waypoints.size());
    if (activeWaypointIndex < 0) activeWaypointIndex = 0;
    platform::Transform* racer = &transform();
    if (trackLevelVehicle) {
        LevelManger* level = LevelManger::instance.get();
        platform::GameObject* vehicle = level ? level->selectPlayer.get() : nullptr;
        if (!vehicle) return;  // not spawned yet: unranked until it is
        racer = &vehicle->transform();
    }
    const platform::Vec3 here = racer->position();
    float distance = 0;
    // A loop lets the racer pass several waypoints in one frame. With a radius of 10 and the next
    // waypoints 4, 9 and 25 away, the index rises by two and the distance reported is 25.
    while (activeWaypointIndex < count) {
        platform::Transform* next = waypoints[activeWaypointIndex].get();
        // An empty entry holds the index here and skips SetRank on every update until the entry is
        // filled. The flag is never cleared, so the tracker logs one gap at most.
        if (!next) {
            if (!reportedGap_)
                platform::log::error(platform::describeObject(this) + ": waypoints entry " +
                                     std::to_string(activeWaypointIndex) + " is empty; the racer is not ranked");
            reportedGap_ = true;
            return;
        }
        distance = platform::Vec3::distance(here, next->position());
        if (distance > reachRadius) break;
        ++activeWaypointIndex;  // reached: head for the next one
        // Past the last waypoint the loop ends with this zero, so a racer that has finished
        // reports no distance left.
        distance = 0;
    }

    RankManager* ranks = RankManager::instance.get();
    if (!ranks) return;  // a level without a standings list
    Player me;
    me.name = racerName.empty() ? gameObject().name() : racerName;
    me.activeWaypointIndex = activeWaypointIndex;
    me.distanceToWaypoint = distance;
    ranks->SetRank(me);
}

void RacePositionTracker::describe(platform::TypeBuilder<RacePositionTracker>& t) {
    t.field("racerName", &RacePositionTracker::racerName)
        .field("waypoints", &RacePositionTracker::waypoints)
        .field("activeWaypointIndex", &RacePositionTracker::activeWaypointIndex)
        .field("reachRadius", &RacePositionTracker::reachRadius)
        .field("trackLevelVehicle", &RacePositionTracker::trackLevelVehicle);
}

/*
 * Advances the world position a little each frame, leaving x and y alone.
 */
#include "scenery/object_move.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

void ObjectMove::update() {
    platform::Vec3 p = transform().position();
    // Scaled by frame time: at the default 0.05, a 0.02 s frame adds 0.001 m, and a negative value
    // drifts backwards.
    p.z += timeToReachTarget * platform::Time::deltaTime();
    transform().setPosition(p);
}

void ObjectMove::describe(platform::TypeBuilder<ObjectMove>& t) {
    t.field("timeToReachTarget", &ObjectMove::timeToReachTarget)
        .field("activeWaypointIndex", &ObjectMove::activeWaypointIndex);
}

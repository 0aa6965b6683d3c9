/*
 * Turns relative to the current rotation, 0.36 degrees for a 0.02 s frame.
 */
#include "scenery/roundaboutrotate.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

void roundaboutrotate::update() {
    transform().rotate(platform::Vec3::up(), 18.0f * platform::Time::deltaTime(), platform::Space::Self);
}

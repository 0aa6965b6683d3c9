#include "scenery/object_move.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

void ObjectMove::update() {
    platform::Vec3 p = transform().position();
    p.z += timeToReachTarget * platform::Time::deltaTime();
    transform().setPosition(p);
}

/*
 * Registers the racer record's three fields by name with the platform's type system.
 */
#include "hud/player.h"

#include "platform/core/type_builder.h"

void Player::describe(platform::RecordBuilder<Player>& t) {
    t.field("name", &Player::name)
        .field("activeWaypointIndex", &Player::activeWaypointIndex)
        .field("distanceToWaypoint", &Player::distanceToWaypoint);
}

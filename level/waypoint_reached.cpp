/*
 * Finds the enemy by its tag at start, then gives its NavAgent a new destination when a collider
 * tagged Enemy enters.
 */
#include "level/waypoint_reached.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_agent.h"

// This replaces any enemy set on the field beforehand.
void WaypointReached::start() { enemy = world().findWithTag("Enemy"); }

void WaypointReached::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("Enemy")) return;
    auto* agent = enemy ? enemy->getComponent<platform::NavAgent>() : nullptr;
    // A waypoint without a nextDestination ends up here too, and the agent keeps the destination
    // it had.
    if (!agent || !nextDestination) {
        platform::log::error(platform::describeObject(this) + ": no enemy NavAgent or nextDestination; the run stops here");
        return;
    }
    agent->SetDestination(nextDestination->transform().position());
}

void WaypointReached::describe(platform::TypeBuilder<WaypointReached>& t) {
    t.field("nextDestination", &WaypointReached::nextDestination).field("enemy", &WaypointReached::enemy);
}

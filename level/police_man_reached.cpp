/*
 * Stops a "Police" object that enters the trigger by disabling its navigation agent and setting
 * the animator's "val" to 1.
 */
#include "level/police_man_reached.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/animation/animator.h"
#include "platform/physics/nav_agent.h"

void PoliceManReached::onTriggerEnter(platform::Collider& other) {
    platform::GameObject& police = other.gameObject();
    if (!police.compareTag("Police")) return;
    // The two lookups are independent: without an agent the pose still changes, and without an
    // animator the agent still stops.
    if (auto* agent = police.getComponentInParent<platform::NavAgent>()) agent->setEnabled(false);
    if (auto* animator = police.getComponentInParent<platform::Animator>()) animator->SetInteger("val", 1);
}

void PoliceManReached::describe(platform::TypeBuilder<PoliceManReached>&) {}

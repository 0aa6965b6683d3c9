/*
 * Leads a camera from trigger to trigger: when an object tagged CinematicCam enters, its
 * navigation agent gets the next destination, or the camera is switched off at the last one. start
 * must find the camera first, since the trigger acts on that stored reference and does nothing
 * while it is empty.
 */
#include "vehicle/cam_way_point_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_agent.h"

void CamWayPointController::start() { cinematicCam = world().findWithTag("CinematicCam"); }

void CamWayPointController::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("CinematicCam")) return;
    platform::GameObject* cam = cinematicCam.get();
    if (!cam) return;
    // Tested before the agent, so the last point needs no nextDestinationPoint.
    if (isLastDestination) {
        cam->setActive(false);
        return;
    }
    auto* agent = cam->getComponent<platform::NavAgent>();
    if (!agent || !nextDestinationPoint) {
        platform::log::error("CamWayPointController on " + gameObject().name() +
                             ": no navigation agent on cinematicCam or no nextDestinationPoint");
        return;
    }
    agent->SetDestination(nextDestinationPoint->transform().position());
}

void CamWayPointController::describe(platform::TypeBuilder<CamWayPointController>& t) {
    t.field("cinematicCam", &CamWayPointController::cinematicCam)
        .field("nextDestinationPoint", &CamWayPointController::nextDestinationPoint)
        .field("isLastDestination", &CamWayPointController::isLastDestination);
}

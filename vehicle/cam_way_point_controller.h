#pragma once
// CamWayPointController: a waypoint trigger for the cinematic camera. When the camera enters it,
// the camera walks on to the next waypoint, or is switched off at the last one.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class GameObject;
}

class CamWayPointController : public platform::Component {
public:
    static void describe(platform::TypeBuilder<CamWayPointController>& t);

    platform::Ref<platform::GameObject> cinematicCam;
    platform::Ref<platform::GameObject> nextDestinationPoint;
    bool isLastDestination = false;

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;
};

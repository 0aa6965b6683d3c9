#pragma once
// VehicleViewConfig: on a vehicle; points the driving package's smooth-follow camera at it with
// this vehicle's follow, orbit and driver's-seat values. A vehicle pulling a trailer (and any
// vehicle in free drive) is followed from the farther "trolley" values.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class SmoothFollowController;
}

class VehicleViewConfig : public platform::Component {
public:
    static void describe(platform::TypeBuilder<VehicleViewConfig>& t);

    platform::Ref<platform::Transform> lookAtPoint;
    platform::Ref<platform::Transform> driverView;
    float viewDistanceTrolley = 10;
    float viewHeightTrolley = 3.5f;
    float viewHeightRatioTrolley = -0.3f;
    float viewDistance = 10;
    float viewHeight = 3.5f;
    float viewHeightRatio = -0.1f;
    float viewDamping = 3;
    float viewMinDistance = 3.8f;
    float viewMinHeight = 0;

    void start() override;

    void SetCameraSettings();
    void SetCameraFar();

private:
    // Target, driver's seat, damping and orbit, then the jump to the new follow position.
    void applyView(platform::SmoothFollowController& follow);
};

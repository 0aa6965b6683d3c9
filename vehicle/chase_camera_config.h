#pragma once
// ChaseCameraConfig: sets the driving package's chase camera up for the vehicle it sits on:
// chase distance and height from the vehicle's size (or the scene's values), the pitch, and the
// presets used when the first or the second trailer is hooked up.

#include "platform/core/bounds.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class ChaseCamera;
}

class ChaseCameraConfig : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ChaseCameraConfig>& t);

    bool automatic = true;
    platform::Bounds combinedBounds;
    float distance = 10;
    float height = 5;
    float distanceSecondTrailer = 30;
    float heightSecondTrailer = 5;
    platform::Ref<platform::ChaseCamera> cam;
    bool isSecondTrailer = false;
    bool isSmallTruck = false;

    void onEnable() override;
    void SetCameraSettings();
    void SetSecondCameraSettings();
};

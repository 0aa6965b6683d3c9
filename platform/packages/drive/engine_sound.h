#pragma once
// EngineSound: the truck's engine note. A looping audio source whose pitch follows the engine's
// speed and whose volume follows the throttle; silent while the controller's engine audio is off.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/packages/drive/vehicle_controller.h"

namespace platform {

class EngineSound : public Component {
public:
    static void describe(TypeBuilder<EngineSound>& t);

    Ref<VehicleController> vehicle;  // this object's when not set
    Ref<AudioSource> source;         // this object's when not set

    void start() override;
    void lateUpdate() override;
};

}  // namespace platform

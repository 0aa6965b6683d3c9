#include "vehicle/vehicle_types.h"

#include "platform/core/type_registry.h"
#include "vehicle/chase_camera_config.h"
#include "vehicle/enable_effect.h"
#include "vehicle/game_controller.h"
#include "vehicle/particil_controller.h"

void registerVehicleTypes(platform::TypeRegistry& r) {
    if (!r.beginModule("vehicle")) return;
    r.component<GameController>("GameController");
    r.component<ParticilController>("ParticilController");
    r.component<EnableEffect>("EnableEffect");
    r.component<ChaseCameraConfig>("ChaseCameraConfig");
}

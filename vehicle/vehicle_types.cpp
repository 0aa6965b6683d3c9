#include "vehicle/vehicle_types.h"

#include "platform/core/type_registry.h"
#include "vehicle/chase_camera_config.h"
#include "vehicle/enable_effect.h"
#include "vehicle/game_controller.h"
#include "vehicle/nos_filled.h"
#include "vehicle/openwings.h"
#include "vehicle/particil_controller.h"
#include "vehicle/vehicle_view_config.h"
#include "vehicle/wings_controller.h"

void registerVehicleTypes(platform::TypeRegistry& r) {
    if (!r.beginModule("vehicle")) return;
    r.component<GameController>("GameController");
    r.component<ParticilController>("ParticilController");
    r.component<EnableEffect>("EnableEffect");
    r.component<ChaseCameraConfig>("ChaseCameraConfig");
    r.component<WingsController>("WingsController");
    r.component<openwings>("openwings");
    r.component<NOS_Filled>("NOS_Filled");
    r.component<VehicleViewConfig>("VehicleViewConfig");
}

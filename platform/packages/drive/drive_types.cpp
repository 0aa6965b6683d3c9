/*
 * Enters the driving package in a type registry as one module: its components, the tuning object
 * type and the static scene manager, followed by the vehicle asset kind.
 */
#include "platform/packages/drive/drive_types.h"

#include "platform/core/type_registry.h"
#include "platform/packages/drive/engine_sound.h"
#include "platform/packages/drive/chase_camera.h"
#include "platform/packages/drive/drive_scene_manager.h"
#include "platform/packages/drive/mobile_controls.h"
#include "platform/packages/drive/smooth_follow_controller.h"
#include "platform/packages/drive/trailer_coupling.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "platform/packages/drive/vehicle_tuning.h"

namespace platform {

void registerDriveTypes(TypeRegistry& r) {
    // A false return leaves before anything is registered, the asset kind included.
    if (!r.beginModule("drive")) return;
    r.component<EngineSound>("EngineSound");
    r.objectType<VehicleTuning>("VehicleTuning");
    r.component<VehicleController>("VehicleController");
    r.component<TrailerCoupling>("TrailerCoupling");
    r.component<ChaseCamera>("ChaseCamera");
    r.component<SmoothFollowController>("SmoothFollowController");
    r.component<MobileControls>("MobileControls");
    // Its operations are all static, so it is registered as a static type and needs no instance.
    r.staticType<DriveSceneManager>("DriveSceneManager");
    registerVehicleAssetKind();
}

}  // namespace platform

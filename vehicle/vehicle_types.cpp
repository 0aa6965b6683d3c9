/*
 * Registers the vehicle module's components with the type registry, pairing each class with a
 * name. The work happens in one pass behind the beginModule check, so a refused module adds none
 * of them. The calls share no state beyond the registry passed in.
 */
#include "vehicle/vehicle_types.h"

#include "platform/core/type_registry.h"
#include "vehicle/cam_way_point_controller.h"
#include "vehicle/car_camera.h"
#include "vehicle/car_controller.h"
#include "vehicle/camera_follow.h"
#include "vehicle/camera_shake.h"
#include "vehicle/chase_camera_config.h"
#include "vehicle/enable_effect.h"
#include "vehicle/enable_fly_end.h"
#include "vehicle/follow_target_camera.h"
#include "vehicle/game_controller.h"
#include "vehicle/lens_ground_clearance.h"
#include "vehicle/main_menu_camera.h"
#include "vehicle/move.h"
#include "vehicle/nos_filled.h"
#include "vehicle/off_object_in_fly.h"
#include "vehicle/openwings.h"
#include "vehicle/pan_wm.h"
#include "vehicle/particil_controller.h"
#include "vehicle/secondary_camera.h"
#include "vehicle/smooth_follow_ce.h"
#include "vehicle/start_flying.h"
#include "vehicle/vehicle_view_config.h"
#include "vehicle/wings_controller.h"

void registerVehicleTypes(platform::TypeRegistry& r) {
    // This must come before the first component call; a false result ends the function with
    // nothing registered by it.
    if (!r.beginModule("vehicle")) return;
    // Each string repeats its class name exactly, odd spelling and case included, as in
    // "ParticilController" and "openwings". Renaming a class does not change its string, so the
    // two have to be kept in step by hand.
    r.component<GameController>("GameController");
    r.component<ParticilController>("ParticilController");
    r.component<EnableEffect>("EnableEffect");
    r.component<ChaseCameraConfig>("ChaseCameraConfig");
    r.component<WingsController>("WingsController");
    r.component<openwings>("openwings");
    r.component<NOS_Filled>("NOS_Filled");
    r.component<VehicleViewConfig>("VehicleViewConfig");
    r.component<CameraFollow>("CameraFollow");
    r.component<SmoothFollow_CE>("SmoothFollow_CE");
    r.component<FollowTargetCamera>("FollowTargetCamera");
    r.component<MainMenuCamera>("MainMenuCamera");
    r.component<CameraShake>("CameraShake");
    r.component<Move>("Move");
    r.component<SecondaryCamera>("SecondaryCamera");
    r.component<CamWayPointController>("CamWayPointController");
    r.component<CarController>("CarController");
    r.component<CarCamera>("CarCamera");
    r.component<LensGroundClearance>("LensGroundClearance");
    r.component<PanWM>("PanWM");
    r.component<StartFlying>("StartFlying");
    r.component<EnableFlyEnd>("EnableFlyEnd");
    // A further component needs its header included above as well as a line in this list.
    r.component<OffObjectInFly>("OffObjectInFly");
}

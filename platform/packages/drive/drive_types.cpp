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

namespace {
VehicleController* activePlayerVehicle() { return DriveSceneManager::activePlayerVehicle(); }
float playerNitrous() { return DriveSceneManager::playerNitrous(); }
void setPlayerNitrous(float amount) { DriveSceneManager::setPlayerNitrous(amount); }
}  // namespace

void registerDriveTypes(TypeRegistry& r) {
    r.component<EngineSound>("EngineSound").field("vehicle", &EngineSound::vehicle).field("source", &EngineSound::source);
    r.objectType<VehicleTuning>("VehicleTuning")
        .property<std::string>("name", [](const VehicleTuning& t) { return t.name; })
        .property<float>("mass", [](const VehicleTuning& t) { return t.mass; });

    r.component<VehicleController>("VehicleController")
        .field("tuning", &VehicleController::tuning)
        .field("isPlayer", &VehicleController::isPlayer)
        .field("throttleInput", &VehicleController::throttleInput)
        .field("brakeInput", &VehicleController::brakeInput)
        .field("steerInput", &VehicleController::steerInput)
        .field("handbrakeInput", &VehicleController::handbrakeInput)
        .field("nitroInput", &VehicleController::nitroInput)
        .field("nitrous", &VehicleController::nitrous)
        .field("engineAudioOff", &VehicleController::engineAudioOff)
        .field("wheelModels", &VehicleController::wheelModels)
        .property<float>("speedKmh", [](const VehicleController& v) { return v.speedKmh(); })
        .property<float>("rpm", [](const VehicleController& v) { return v.rpm(); })
        .property<int>("gear", [](const VehicleController& v) { return v.gear(); })
        .property<float>("enginePitch", [](const VehicleController& v) { return v.enginePitch(); })
        .property<float>("engineVolume", [](const VehicleController& v) { return v.engineVolume(); })
        .property<float>("steerAngle", [](const VehicleController& v) { return v.steerAngle(); })
        .property<bool>("boosting", [](const VehicleController& v) { return v.boosting(); })
        .op("SetInput", &VehicleController::SetInput)
        .op("SetNitro", &VehicleController::SetNitro)
        .op("ResetInput", &VehicleController::ResetInput);

    r.component<TrailerCoupling>("TrailerCoupling")
        .field("tractor", &TrailerCoupling::tractor)
        .field("tuning", &TrailerCoupling::tuning)
        .field("autoCouple", &TrailerCoupling::autoCouple)
        .property<bool>("coupled", [](const TrailerCoupling& t) { return t.coupled(); })
        .property<float>("hitchGap", [](const TrailerCoupling& t) { return t.hitchGap(); })
        .op("Couple", &TrailerCoupling::Couple)
        .op("Decouple", &TrailerCoupling::Decouple)
        .op("SetKinematic", &TrailerCoupling::SetKinematic);

    r.component<ChaseCamera>("ChaseCamera")
        .field("target", &ChaseCamera::target)
        .field("distance", &ChaseCamera::distance)
        .field("height", &ChaseCamera::height)
        .field("pitchAngle", &ChaseCamera::pitchAngle)
        .field("followDamping", &ChaseCamera::followDamping)
        .field("rotationDamping", &ChaseCamera::rotationDamping)
        .op("RefreshTarget", &ChaseCamera::RefreshTarget)
        .op("SetTarget", &ChaseCamera::SetTarget);

    r.component<SmoothFollowController>("SmoothFollowController")
        .field("target", &SmoothFollowController::target)
        .field("fixedViewTarget", &SmoothFollowController::fixedViewTarget)
        .field("distance", &SmoothFollowController::distance)
        .field("height", &SmoothFollowController::height)
        .field("heightRatio", &SmoothFollowController::heightRatio)
        .field("rotationDamping", &SmoothFollowController::rotationDamping)
        .field("heightDamping", &SmoothFollowController::heightDamping)
        .field("orbitDistance", &SmoothFollowController::orbitDistance)
        .field("orbitMinDistance", &SmoothFollowController::orbitMinDistance)
        .field("orbitMinVerticalAngle", &SmoothFollowController::orbitMinVerticalAngle)
        .field("view", &SmoothFollowController::view)
        .op("ResetSmoothFollow", &SmoothFollowController::ResetSmoothFollow)
        .op("ResetSmoothFollowAfter", &SmoothFollowController::ResetSmoothFollowAfter)
        .op("CancelPendingCalls", &SmoothFollowController::CancelPendingCalls)
        .op("SetView", &SmoothFollowController::SetView)
        .op("NextView", &SmoothFollowController::NextView)
        .op("OrbitBy", &SmoothFollowController::OrbitBy);

    r.component<MobileControls>("MobileControls")
        .field("controlScheme", &MobileControls::controlScheme)
        .field("vehicle", &MobileControls::vehicle)
        .field("tiltSensitivity", &MobileControls::tiltSensitivity)
        .field("tiltDeadZone", &MobileControls::tiltDeadZone)
        .op("SetControlScheme", &MobileControls::SetControlScheme)
        .op("SwitchControls", &MobileControls::SwitchControls);

    r.staticType<DriveSceneManager>("DriveSceneManager")
        .staticOp("activePlayerVehicle", &activePlayerVehicle)
        .staticOp("GetPlayerNitrous", &playerNitrous)
        .staticOp("SetPlayerNitrous", &setPlayerNitrous);

    registerVehicleAssetKind();
}

}  // namespace platform

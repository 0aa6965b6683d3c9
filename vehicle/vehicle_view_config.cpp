/*
 * Copies a vehicle's camera values onto a smooth-follow controller, at start and whenever one of
 * the two camera methods is called. Both methods write the follow distance and height first and
 * then hand over to applyView, which sets the shared values and ends with the reset. The
 * controller keeps what was written last, so a later call replaces an earlier one.
 */
#include "vehicle/vehicle_view_config.h"

#include "level/level_manger.h"
#include "level/level_properties.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/packages/drive/smooth_follow_controller.h"
#include "progress/prefs_manager.h"

void VehicleViewConfig::start() { SetCameraSettings(); }

void VehicleViewConfig::SetCameraSettings() {
    LevelManger* level = LevelManger::instance.get();
    // A missing level or an unset holder leaves this null, so each broken link ends in the one
    // error below.
    platform::GameObject* holder = level ? level->cameraSettarget.get() : nullptr;
    platform::SmoothFollowController* follow =
        holder ? holder->getComponent<platform::SmoothFollowController>() : nullptr;
    if (!follow) {
        platform::log::error("VehicleViewConfig on '" + gameObject().path() +
                             "': no SmoothFollowController on LevelManger.cameraSettarget");
        return;
    }
    // Pending calls on the controller are cancelled before the new values go in.
    follow->CancelPendingCalls();
    const LevelProperties* props = level->CurrentLevelProperties.get();
    // Without level properties only the game mode decides. In "free" the trolley set is used even
    // with no trailer, so with the default fields heightRatio becomes -0.3 instead of -0.1.
    const bool trailerView = (props && props->isTrailor) || PrefsManager::GetGameMode() == "free";
    if (trailerView) {
        follow->distance = viewDistanceTrolley;
        follow->height = viewHeightTrolley;
        follow->heightRatio = viewHeightRatioTrolley;
    } else {
        follow->distance = viewDistance;
        follow->height = viewHeight;
        follow->heightRatio = viewHeightRatio;
    }
    applyView(*follow);
}

void VehicleViewConfig::SetCameraFar() {
    // Searches the world rather than going through LevelManger, and returns silently when there is
    // no controller.
    auto* follow = world().findObjectOfType<platform::SmoothFollowController>();
    if (!follow) return;
    follow->distance = viewDistanceTrolley;
    follow->height = viewHeightTrolley;
    applyView(*follow);
}

void VehicleViewConfig::applyView(platform::SmoothFollowController& follow) {
    platform::Transform* look = lookAtPoint.get();
    // With no lookAtPoint set, the camera follows the vehicle's own transform.
    follow.target = look ? look : &transform();
    follow.fixedViewTarget = driverView;
    follow.rotationDamping = viewDamping;
    follow.orbitDistance = viewDistance;
    follow.orbitMinDistance = viewMinDistance;
    follow.orbitMinVerticalAngle = viewMinHeight;
    // Must stay last, so that the reset works from the values just written here and by the caller.
    follow.ResetSmoothFollow();
}

void VehicleViewConfig::describe(platform::TypeBuilder<VehicleViewConfig>& t) {
    t.field("lookAtPoint", &VehicleViewConfig::lookAtPoint)
        .field("driverView", &VehicleViewConfig::driverView)
        .field("viewDistanceTrolley", &VehicleViewConfig::viewDistanceTrolley)
        .field("viewHeightTrolley", &VehicleViewConfig::viewHeightTrolley)
        .field("viewHeightRatioTrolley", &VehicleViewConfig::viewHeightRatioTrolley)
        .field("viewDistance", &VehicleViewConfig::viewDistance)
        .field("viewHeight", &VehicleViewConfig::viewHeight)
        .field("viewHeightRatio", &VehicleViewConfig::viewHeightRatio)
        .field("viewDamping", &VehicleViewConfig::viewDamping)
        .field("viewMinDistance", &VehicleViewConfig::viewMinDistance)
        .field("viewMinHeight", &VehicleViewConfig::viewMinHeight)
        .op("SetCameraSettings", &VehicleViewConfig::SetCameraSettings)
        .op("SetCameraFar", &VehicleViewConfig::SetCameraFar);
}

#include "vehicle/chase_camera_config.h"

#include "platform/core/type_builder.h"
#include "platform/packages/drive/chase_camera.h"

void ChaseCameraConfig::onEnable() {}
void ChaseCameraConfig::SetCameraSettings() {}
void ChaseCameraConfig::SetSecondCameraSettings() {}

void ChaseCameraConfig::describe(platform::TypeBuilder<ChaseCameraConfig>& t) {
    t.field("automatic", &ChaseCameraConfig::automatic)
        .field("distance", &ChaseCameraConfig::distance)
        .field("height", &ChaseCameraConfig::height)
        .field("distanceSecondTrailer", &ChaseCameraConfig::distanceSecondTrailer)
        .field("heightSecondTrailer", &ChaseCameraConfig::heightSecondTrailer)
        .field("cam", &ChaseCameraConfig::cam)
        .field("isSecondTrailer", &ChaseCameraConfig::isSecondTrailer)
        .field("isSmallTruck", &ChaseCameraConfig::isSmallTruck)
        .op("SetCameraSettings", &ChaseCameraConfig::SetCameraSettings)
        .op("SetSecondCameraSettings", &ChaseCameraConfig::SetSecondCameraSettings);
}

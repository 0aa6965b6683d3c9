/*
 * Measures the vehicle when enabled, binds the level's chase camera to it, and applies the stored
 * framing when a trailer is hooked up. onEnable keeps the camera in cam, and both trailer methods
 * return early without it. The measured distance and height wait in this component until
 * SetCameraSettings copies them; onEnable itself gives the camera just its target and pitch.
 */
#include "vehicle/chase_camera_config.h"

#include <algorithm>

#include "level/level_manger.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/packages/drive/chase_camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"

namespace {

constexpr float kDistancePerExtent = 2.75f;
constexpr float kHeightPerExtent = 0.6f;
constexpr float kMinHeight = 1;
constexpr float kTruckPitch = 30.2f;
constexpr float kSmallTruckPitch = 20;
// A small truck with a trailer is framed the same whatever its own size.
constexpr float kSmallTruckTrailerDistance = 8.06f;
constexpr float kSmallTruckTrailerHeight = 4.5f;

// Guards the measuring in onEnable. One enabled renderer that is not an effect is enough, so the
// search stops at the first.
bool hasMeasurableRenderer(const platform::GameObject& vehicle) {
    for (const platform::Renderer* r : vehicle.getComponentsInChildren<platform::Renderer>())
        if (r->enabled() && !r->isEffect()) return true;
    return false;
}

}  // namespace

void ChaseCameraConfig::onEnable() {
    if (automatic) {
        if (hasMeasurableRenderer(gameObject())) {
            // Measured upright, so a vehicle enabled on a slope gets the same framing as on flat ground.
            platform::Transform& t = transform();
            // The vehicle's real rotation is put back at the end of this block; a return added in
            // between would leave it standing upright.
            const platform::Quat rotation = t.rotation();
            t.setRotation(platform::Quat::identity());
            combinedBounds = platform::combinedRendererBounds(gameObject());
            const platform::Vec3 ex = combinedBounds.extents;
            // The largest extent sets both values: extents of 1.5, 2 and 6 give distance 16.5 and
            // height 3.6. With a largest extent of 1 the height would be 0.6 and is raised to 1.
            const float e = std::max({ex.x, ex.y, ex.z});
            distance = e * kDistancePerExtent;
            height = std::max(e * kHeightPerExtent, kMinHeight);
            t.setRotation(rotation);
        } else {
            // Nothing to measure: a zero size would put the camera inside the vehicle.
            platform::log::error("ChaseCameraConfig on '" + gameObject().path() +
                                 "': no renderer to measure, keeping distance and height");
        }
    }

    // Dropped first, so that a failed lookup leaves the trailer methods without effect instead of
    // steering a camera from an earlier enable.
    cam = nullptr;
    LevelManger* level = LevelManger::instance.get();
    platform::GameObject* driveCamera = level ? level->driveCamera.get() : nullptr;
    if (driveCamera) cam = driveCamera->getComponent<platform::ChaseCamera>();
    platform::ChaseCamera* c = cam.get();
    if (!c) {
        platform::log::error("ChaseCameraConfig on '" + gameObject().path() +
                             "': no ChaseCamera on LevelManger.driveCamera");
        return;
    }
    c->SetTarget(&gameObject());
    c->pitchAngle = isSmallTruck ? kSmallTruckPitch : kTruckPitch;
}

// Applies the framing for the first trailer. It uses the values measured in onEnable, or those set
// in the scene when automatic is off or nothing could be measured. For a small truck these are
// overwritten at once by the fixed trailer values.
void ChaseCameraConfig::SetCameraSettings() {
    platform::ChaseCamera* c = cam.get();
    if (!c) return;
    platform::log::info("Its First trailer");
    c->distance = distance;
    c->height = height;
    if (isSmallTruck) {
        c->pitchAngle = kSmallTruckPitch;
        c->distance = kSmallTruckTrailerDistance;
        c->height = kSmallTruckTrailerHeight;
    } else {
        c->pitchAngle = kTruckPitch;
    }
}

// Writes no distance or height itself: it has the camera refresh its target and then sets the
// pitch. Without a camera it returns before isSecondTrailer is set.
void ChaseCameraConfig::SetSecondCameraSettings() {
    platform::ChaseCamera* c = cam.get();
    if (!c) return;
    c->RefreshTarget();
    c->pitchAngle = isSmallTruck ? kSmallTruckPitch : kTruckPitch;
    isSecondTrailer = true;
}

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

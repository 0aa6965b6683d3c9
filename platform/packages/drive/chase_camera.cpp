/*
 * Keeps two eased values between frames, the heading yaw_ and the height y_, and rebuilds the
 * camera's pose from them in lateUpdate. The horizontal position is not eased itself: it is laid
 * out from the target's present position and the eased heading. snap sets both values straight to
 * the target's and marks the camera as placed; SetTarget clears that mark, so the next lateUpdate
 * jumps to the new target instead of sweeping across to it.
 */
#include "platform/packages/drive/chase_camera.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/packages/drive/camera_easing.h"
#include "platform/packages/drive/drive_scene_manager.h"
#include "platform/packages/drive/vehicle_controller.h"

namespace platform {

void ChaseCamera::SetTarget(GameObject* object) {
    target = object ? &object->transform() : nullptr;
    placed_ = false;
}

void ChaseCamera::RefreshTarget() {
    // A target that still exists is kept; the player's vehicle is looked up only to fill a gap.
    if (!target) {
        if (VehicleController* v = DriveSceneManager::activePlayerVehicle()) target = &v->transform();
    }
    snap();
}

Vec3 ChaseCamera::restingPosition() const {
    const Transform* t = target.get();
    if (!t) return transform().position();
    const Quat heading = Quat::euler(0, levelHeading(*t), 0);
    // With distance 8 and height 4.5, a target at the origin with heading 0 puts the camera at (0,
    // 4.5, -8).
    return t->position() - heading * Vec3::forward() * distance + Vec3::up() * height;
}

Quat ChaseCamera::restingRotation() const {
    const Transform* t = target.get();
    return t ? Quat::euler(pitchAngle, levelHeading(*t), 0) : transform().rotation();
}

void ChaseCamera::snap() {
    const Transform* t = target.get();
    if (!t) return;
    yaw_ = levelHeading(*t);
    y_ = t->position().y + height;
    transform().setPositionAndRotation(restingPosition(), restingRotation());
    placed_ = true;
}

void ChaseCamera::start() { snap(); }

void ChaseCamera::lateUpdate() {
    const Transform* t = target.get();
    if (!t) return;
    if (!placed_) return snap();
    const float dt = Time::deltaTime();
    yaw_ = lerpAngle(yaw_, levelHeading(*t), easeShare(rotationDamping, dt));
    // Held at the distance at any speed; only the heading and the height ease in.
    y_ = lerp(y_, t->position().y + height, easeShare(followDamping, dt));
    Vec3 p = t->position() - Quat::euler(0, yaw_, 0) * Vec3::forward() * distance;
    // Replaces the target's own height with the eased one, so bumps reach the camera softened.
    p.y = y_;
    transform().setPositionAndRotation(p, Quat::euler(pitchAngle, yaw_, 0));
}

void ChaseCamera::describe(TypeBuilder<ChaseCamera>& t) {
    t.field("target", &ChaseCamera::target)
        .field("distance", &ChaseCamera::distance)
        .field("height", &ChaseCamera::height)
        .field("pitchAngle", &ChaseCamera::pitchAngle)
        .field("followDamping", &ChaseCamera::followDamping)
        .field("rotationDamping", &ChaseCamera::rotationDamping)
        .op("RefreshTarget", &ChaseCamera::RefreshTarget)
        .op("SetTarget", &ChaseCamera::SetTarget);
}

}  // namespace platform

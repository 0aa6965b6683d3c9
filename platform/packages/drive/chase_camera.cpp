#include "platform/packages/drive/chase_camera.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/packages/drive/drive_scene_manager.h"
#include "platform/packages/drive/vehicle_controller.h"

namespace platform {

namespace {
// The heading of a transform about world up, in degrees; level even when the target pitches.
float headingOf(const Transform& t) {
    const Vec3 f = t.forward();
    if (std::fabs(f.x) < 1e-6f && std::fabs(f.z) < 1e-6f) return t.eulerAngles().y;
    return std::atan2(f.x, f.z) * kRad2Deg;
}
// The share of the gap to close this frame for a damping rate, whatever the frame length.
float ease(float rate, float dt) { return rate <= 0 ? 1.0f : 1.0f - std::exp(-rate * dt); }
}  // namespace

void ChaseCamera::SetTarget(GameObject* object) {
    target = object ? &object->transform() : nullptr;
    placed_ = false;
}

void ChaseCamera::RefreshTarget() {
    if (!target) {
        if (VehicleController* v = DriveSceneManager::activePlayerVehicle()) target = &v->transform();
    }
    snap();
}

Vec3 ChaseCamera::restingPosition() const {
    const Transform* t = target.get();
    if (!t) return transform().position();
    const Quat heading = Quat::euler(0, headingOf(*t), 0);
    return t->position() - heading * Vec3::forward() * distance + Vec3::up() * height;
}

Quat ChaseCamera::restingRotation() const {
    const Transform* t = target.get();
    return t ? Quat::euler(pitchAngle, headingOf(*t), 0) : transform().rotation();
}

void ChaseCamera::snap() {
    const Transform* t = target.get();
    if (!t) return;
    yaw_ = headingOf(*t);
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
    yaw_ = lerpAngle(yaw_, headingOf(*t), ease(rotationDamping, dt));
    // Held at the distance at any speed; only the heading and the height ease in.
    y_ = lerp(y_, t->position().y + height, ease(followDamping, dt));
    Vec3 p = t->position() - Quat::euler(0, yaw_, 0) * Vec3::forward() * distance;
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

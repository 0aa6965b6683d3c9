/*
 * Moves the camera's own transform each lateUpdate so that it trails, circles or sits in for a
 * target. ResetSmoothFollow seeds the eased heading and height and the orbit angles from the
 * target, and placed_ makes lateUpdate do this once if start ran before there was a target. Only
 * follow eases yaw_ and y_, so they stand still in the other views and the camera swings on from
 * the old values when following resumes.
 */
#include "platform/packages/drive/smooth_follow_controller.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/packages/drive/camera_easing.h"

namespace platform {

void SmoothFollowController::ResetSmoothFollow() {
    const Transform* t = target.get();
    if (!t) return;
    yaw_ = levelHeading(*t);
    y_ = t->position().y + height;
    orbitYaw_ = yaw_;
    orbitPitch_ = std::max(orbitMinVerticalAngle, 15.0f);
    placed_ = true;
    // With yaw_ and y_ already at their goals, easing has nothing left to do, so a dt of 0 still
    // puts the camera at its settled place. The fixed view also passes through follow here until
    // the next lateUpdate.
    if (view == Orbit)
        orbit(*t);
    else
        follow(*t, 0);
}

void SmoothFollowController::ResetSmoothFollowAfter(float seconds) { invoke("ResetSmoothFollow", seconds); }

void SmoothFollowController::CancelPendingCalls() { cancelInvoke(); }

void SmoothFollowController::SetView(int v) {
    // A value outside 0 to 2 leaves the current view as it is.
    if (v < Follow || v > Fixed) return;
    view = v;
}

void SmoothFollowController::NextView() { view = (view + 1) % 3; }

void SmoothFollowController::OrbitBy(float yawDegrees, float pitchDegrees) {
    orbitYaw_ += yawDegrees;
    // Stopping at 85 degrees keeps the camera short of straight overhead, where lookAt would have
    // no clear up direction. std::clamp needs orbitMinVerticalAngle to be no more than 85.
    orbitPitch_ = std::clamp(orbitPitch_ + pitchDegrees, orbitMinVerticalAngle, 85.0f);
}

void SmoothFollowController::start() { ResetSmoothFollow(); }

void SmoothFollowController::follow(const Transform& t, float dt) {
    yaw_ = lerpAngle(yaw_, levelHeading(t), easeShare(rotationDamping, dt));
    y_ = lerp(y_, t.position().y + height, easeShare(heightDamping, dt));
    // Only the heading turns the offset, so the target's pitch and roll don't swing the camera.
    // The eased height then replaces p.y.
    Vec3 p = t.position() - Quat::euler(0, yaw_, 0) * Vec3::forward() * distance;
    p.y = y_;
    transform().setPosition(p);
    // With the defaults, 3.5 * -0.1 = -0.35, so the camera looks slightly below the target's
    // origin.
    transform().lookAt(t.position() + Vec3::up() * (height * heightRatio));
}

void SmoothFollowController::orbit(const Transform& t) {
    // Clamped again because orbitMinVerticalAngle is a public field and may have changed since the
    // last OrbitBy.
    orbitPitch_ = std::clamp(orbitPitch_, orbitMinVerticalAngle, 85.0f);
    const float d = std::max(orbitDistance, orbitMinDistance);
    const Quat r = Quat::euler(orbitPitch_, orbitYaw_, 0);
    transform().setPosition(t.position() - r * Vec3::forward() * d);
    transform().lookAt(t.position());
}

void SmoothFollowController::lateUpdate() {
    const Transform* t = target.get();
    if (!t) return;
    if (!placed_) ResetSmoothFollow();
    const float dt = Time::deltaTime();
    switch (view) {
        case Orbit: orbit(*t); break;
        case Fixed:
            // Without a fixedViewTarget the fixed view falls through to following, so the camera
            // keeps moving with its target.
            if (const Transform* f = fixedViewTarget.get()) {
                transform().setPositionAndRotation(f->position(), f->rotation());
                break;
            }
            [[fallthrough]];
        default: follow(*t, dt); break;
    }
}

void SmoothFollowController::describe(TypeBuilder<SmoothFollowController>& t) {
    t.field("target", &SmoothFollowController::target)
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
}

}  // namespace platform

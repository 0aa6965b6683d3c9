#include "app/autopilot/steering.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

using platform::Vec3;

namespace {

constexpr float kRadToDeg = 57.2957795f;

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

float Steering::bearing(const Pose& pose, Vec3 target) {
    const Vec3 d = flat(target - pose.position);
    const float ahead = Vec3::dot(d, flat(pose.forward).normalized());
    const float side = Vec3::dot(d, flat(pose.right).normalized());
    if (ahead == 0 && side == 0) return 0;
    return std::atan2(side, ahead) * kRadToDeg;
}

float Steering::groundDistance(Vec3 a, Vec3 b) { return flat(b - a).magnitude(); }

float Steering::wantedSpeed(const Pose& pose, Vec3 target, bool stopAtTarget, const Clearance& room) const {
    const float turn = std::fabs(bearing(pose, target));
    const float distance = groundDistance(pose.position, target);
    // A sharp turn is taken at walking pace; a gentle one barely slows.
    float v = std::max(3.0f, cruise - turn * 0.2f);
    if (turn > 60) v = 2.5f;
    // What comes after a checkpoint is not known until it is passed: arrive ready for a bend.
    v = std::min(v, 6.0f + 0.25f * distance);
    if (stopAtTarget) {
        // Braking distance v²/2a with a gentle a, so the truck stops on the mark, not past it.
        const float left = std::max(0.0f, distance - stopRadius);
        v = std::min(v, std::sqrt(2.0f * 1.5f * left));
        if (distance <= stopRadius) v = 0;
    }
    if (room.drop > 2.0f) v = std::min(v, 4.0f);
    // Slow for what stands in the way: stop short of it.
    const float blocked = room.centre;
    if (blocked < Clearance::kFar) v = std::min(v, std::max(1.5f, (blocked - 4.0f) * 0.5f));
    return std::max(0.0f, v);
}

DriveCommand Steering::towards(const Pose& pose, Vec3 target, bool stopAtTarget, const Clearance& room) const {
    DriveCommand c;
    const float b = bearing(pose, target);
    c.steer = std::clamp(b / 25.0f, -1.0f, 1.0f);
    // Something close ahead: lean to the side with more room.
    if (room.centre < 18.0f) {
        const float away = room.left > room.right ? -1.0f : 1.0f;
        const float urgency = std::clamp((18.0f - room.centre) / 12.0f, 0.0f, 1.0f);
        c.steer = std::clamp(c.steer + away * urgency, -1.0f, 1.0f);
    } else if (room.left < 5.0f && room.right >= 5.0f) {
        c.steer = std::clamp(c.steer + 0.4f, -1.0f, 1.0f);
    } else if (room.right < 5.0f && room.left >= 5.0f) {
        c.steer = std::clamp(c.steer - 0.4f, -1.0f, 1.0f);
    }
    const float want = wantedSpeed(pose, target, stopAtTarget, room);
    if (want <= 0.05f) {
        // On the mark: brake off what speed is left, then stand on the handbrake (a brake pedal
        // at a standstill would select reverse).
        if (std::fabs(pose.speed) > 0.5f) c.vertical = pose.speed > 0 ? -1.0f : 0.0f;
        c.handbrake = true;
        c.steer = 0;
        return c;
    }
    const float error = want - pose.speed;
    c.vertical = std::clamp(error * 0.4f, -1.0f, 1.0f);
    // Standing or creeping while the brake would be asked for would put it in reverse.
    if (c.vertical < 0 && pose.speed < 0.8f) c.vertical = 0;
    return c;
}

DriveCommand Steering::reverseFrom(const Pose& pose, Vec3 target) {
    DriveCommand c;
    c.vertical = -1;
    // Backing up, the tail goes the way the wheels point: turn away from the target so the nose
    // swings towards it.
    const float b = bearing(pose, target);
    c.steer = b > 0 ? -1.0f : 1.0f;
    return c;
}

DriveCommand Steering::hold() {
    DriveCommand c;
    c.handbrake = true;
    return c;
}

}  // namespace autopilot

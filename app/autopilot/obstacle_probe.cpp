/*
 * Measures the room ahead with four physics rays and keeps the answer in one Clearance, so calls
 * between two casts return the earlier distances whatever pose they pass.
 */
#include "app/autopilot/obstacle_probe.h"

#include <cmath>

#include "platform/physics/physics_world.h"

namespace autopilot {

using platform::Vec3;

namespace {

// Ground is not an obstacle: a hit on a surface that mostly faces up is the road rising.
float obstacleDistance(const platform::PhysicsWorld& physics, Vec3 from, Vec3 direction, const platform::GameObject* truck) {
    const auto hit = physics.raycast(from, direction, ObstacleProbe::kReach, platform::kAllLayers, truck);
    // A miss and a road slope both read as kFar: a unit normal with y above 0.6 means a surface
    // tilted less than about 53 degrees.
    if (!hit || hit->normal.y > 0.6f) return Clearance::kFar;
    return hit->distance;
}

}  // namespace

const Clearance& ObstacleProbe::look(const platform::PhysicsWorld& physics, const Pose& pose,
                                     const platform::GameObject* truck) {
    // From 3 the count gives 2 and 1, which return early, then 0, which casts; a count already at
    // 0 casts at once.
    if (--framesToCast_ > 0) return last_;
    framesToCast_ = kCastEvery;
    const Vec3 forward = pose.forward.normalized();
    const Vec3 right = pose.right.normalized();
    const Vec3 eye = pose.position + Vec3::up() * 1.3f + forward * 2.5f;
    // 20 degrees either side.
    const float c = 0.94f, s = 0.342f;
    last_.centre = obstacleDistance(physics, eye, forward, truck);
    last_.left = obstacleDistance(physics, eye, forward * c - right * s, truck);
    last_.right = obstacleDistance(physics, eye, forward * c + right * s, truck);
    const Vec3 ahead = pose.position + Vec3{forward.x, 0, forward.z}.normalized() * kDropAhead + Vec3::up() * 6.0f;
    const auto ground = physics.raycast(ahead, Vec3::down(), 40.0f, platform::kAllLayers, truck);
    // The ray starts 6 m above the truck's position, so a measured drop is at most 34 m and 40
    // stands for no ground found; ground higher than the truck gives 0.
    last_.drop = ground ? std::max(0.0f, pose.position.y - ground->point.y) : 40.0f;
    return last_;
}

}  // namespace autopilot

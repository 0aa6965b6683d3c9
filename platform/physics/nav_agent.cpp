/*
 * Moves an object in a straight line over the ground, one frame at a time. `destination` drives
 * everything: update walks towards it, Warp resets it, and a NaN in its x means none has been
 * chosen, which awake replaces with the current position. Both update and Warp pass their new
 * position through grounded, which sets the height.
 */
#include "platform/physics/nav_agent.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace platform {

namespace {

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

void NavAgent::awake() {
    if (std::isnan(destination.x)) destination = transform().position();
}

float NavAgent::remainingDistance() const {
    if (std::isnan(destination.x)) return 0;
    return flat(destination - transform().position()).magnitude();
}

// With y = 3, baseOffset 1 and stepHeight 0.5 the feet are at 2 and the ray starts at 2.5. Ground
// at 2.3 gives y = 3.3; ground at 2.7 lies above the start and is not met.
Vec3 NavAgent::grounded(Vec3 position) const {
    const PhysicsWorld* physics = PhysicsWorld::of(world());
    if (!physics) return position;
    const Vec3 feet = position - Vec3{0, baseOffset, 0};
    const Vec3 from = feet + Vec3{0, stepHeight, 0};
    const auto hit = physics->raycast(from, Vec3::down(), std::numeric_limits<float>::infinity(), kAllLayers,
                                      &gameObject());
    if (!hit) return position;  // nothing below: keep the height
    return {position.x, hit->point.y + baseOffset, position.z};
}

void NavAgent::Warp(Vec3 position) {
    const Vec3 placed = grounded(position);
    transform().setPosition(placed);
    destination = placed;
    velocity_ = Vec3::zero();
}

void NavAgent::update() {
    const float dt = static_cast<float>(world().clock().deltaTime);
    // Cleared before the early returns, so a stopped, paused or arrived agent reports zero.
    velocity_ = Vec3::zero();
    if (isStopped || !(dt > 0) || std::isnan(destination.x)) return;
    Transform& t = transform();
    const Vec3 position = t.position();
    const Vec3 toTarget = flat(destination - position);
    const float distance = toTarget.magnitude();
    const float room = distance - stoppingDistance;
    // With a stoppingDistance of zero or more, going on means distance is above the tolerance, so
    // the division below has a non-zero divisor.
    if (room <= kArrivedTolerance) return;
    const Vec3 direction = toTarget / distance;
    // Taking the smaller length prevents overshoot: 3.5 m/s over 0.02 s is 0.07 m, but with 0.05 m
    // of room it moves 0.05.
    const Vec3 next = grounded(position + direction * std::min(speed * dt, room));

    Quat facing = Quat::lookRotation(direction);
    if (angularSpeed > 0) facing = Quat::rotateTowards(t.rotation(), facing, angularSpeed * dt);
    t.setPositionAndRotation(next, facing);
    velocity_ = (next - position) / dt;
}

void NavAgent::describe(TypeBuilder<NavAgent>& t) {
    t.field("speed", &NavAgent::speed)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("baseOffset", &NavAgent::baseOffset)
        .field("stepHeight", &NavAgent::stepHeight)
        .field("destination", &NavAgent::destination)
        .field("isStopped", &NavAgent::isStopped)
        .property<float>("remainingDistance", [](const NavAgent& a) { return a.remainingDistance(); })
        .property<bool>("hasArrived", [](const NavAgent& a) { return a.hasArrived(); })
        .property<Vec3>("velocity", [](const NavAgent& a) { return a.velocity(); })
        .op("SetDestination", &NavAgent::SetDestination)
        .op("Warp", &NavAgent::Warp);
}

}  // namespace platform

/*
 * Keeps the lens out of the ground by working in lateUpdate from a fixed rest place. awake records
 * that place, and each late update returns to it, casts one ray straight down on the ground layer
 * and raises the lens if the hit is too close. No hit, no physics world or a layer out of range
 * leaves the lens at rest.
 */
#include "vehicle/lens_ground_clearance.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/physics/physics_world.h"
#include "vehicle/car_camera.h"

void LensGroundClearance::awake() { rest_ = transform().localPosition(); }

void LensGroundClearance::lateUpdate() {
    platform::Transform& t = transform();
    // Undoes last frame's lift first, so that lifts never add up and the lens sinks back once the
    // ground allows it.
    t.setLocalPosition(rest_);
    const platform::PhysicsWorld* physics = platform::PhysicsWorld::currentOrNull();
    if (!physics || groundLayer < 0 || groundLayer >= platform::PhysicsWorld::kLayerCount) return;
    const platform::Vec3 lens = t.position();
    // Down from above both the lens and the rig's pivot (which rides with the vehicle, over the
    // ground), leaving out the vehicle the rig follows.
    const platform::GameObject* followed = nullptr;
    float top = lens.y;
    if (const CarCamera* rig = getComponentInParent<CarCamera>()) {
        top = std::max(top, rig->transform().position().y);
        if (const platform::Transform* target = rig->target.get()) followed = &target->gameObject();
    }
    const platform::Vec3 origin{lens.x, top + 2, lens.z};
    // With the lens at 10, the pivot at 14 and clearance 1.5, the ray starts at 16 and runs 207.5,
    // ending 201.5 below the lens.
    const auto hit = physics->raycast(origin, {0, -1, 0}, origin.y - lens.y + clearance + 200, 1u << groundLayer, followed);
    if (!hit) return;
    const float lowest = hit->point.y + clearance;
    if (lens.y < lowest) t.setPosition({lens.x, lowest, lens.z});
}

void LensGroundClearance::describe(platform::TypeBuilder<LensGroundClearance>& t) {
    t.field("clearance", &LensGroundClearance::clearance).field("groundLayer", &LensGroundClearance::groundLayer);
}

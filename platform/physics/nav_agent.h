#pragma once
// NavAgent: walks its object towards a destination over the ground.
//
// Each frame the agent moves straight towards the destination (on the horizontal plane) at
// `speed`, turns to face where it walks at up to `angularSpeed`, and keeps its feet on the ground
// with a downward ray cast against solid colliders (its own excluded) from `stepHeight` above
// them. It stops once within `stoppingDistance` of the destination, which may change at any time.
// There is no path finding: obstacles in the way are not walked round, and ground higher than
// `stepHeight` above its feet is not climbed onto.

#include <limits>

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"

namespace platform {

class NavAgent : public Component {
public:
    static void describe(TypeBuilder<NavAgent>& t);

    float speed = 3.5f;          // m/s
    float angularSpeed = 360;    // degrees per second; 0 turns at once
    float stoppingDistance = 0;  // metres
    float baseOffset = 0;        // height of the object's origin above the ground
    float stepHeight = 0.5f;     // how far above its feet the agent looks for the ground
    // Where it walks to; a new agent's destination is where it stands.
    Vec3 destination{std::numeric_limits<float>::quiet_NaN(), 0, 0};
    bool isStopped = false;

    void SetDestination(Vec3 target) { destination = target; }
    // Places the agent at once (on the ground there) and makes that its destination.
    void Warp(Vec3 position);

    // Horizontal distance left to the destination.
    float remainingDistance() const;
    bool hasArrived() const { return remainingDistance() <= stoppingDistance + kArrivedTolerance; }
    Vec3 velocity() const { return velocity_; }

    void awake() override;
    void update() override;

    static constexpr float kArrivedTolerance = 1e-3f;

private:
    Vec3 grounded(Vec3 position) const;

    Vec3 velocity_{0, 0, 0};
};

}  // namespace platform

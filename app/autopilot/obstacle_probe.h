#pragma once
// ObstacleProbe: what the driver sees of the road ahead, by physics ray casts (queries only):
// three rays forward (half left, straight, half right) for what stands in the way, and one
// down a little way ahead for a drop. Casts every few frames and keeps the last result, so the
// autopilot costs a few rays a frame at most.

#include "app/autopilot/steering.h"

namespace platform {
class GameObject;
class PhysicsWorld;
}

namespace autopilot {

class ObstacleProbe {
public:
    static constexpr int kCastEvery = 3;   // frames between two looks
    static constexpr float kReach = 30.0f;  // metres ahead the forward rays see
    static constexpr float kDropAhead = 9.0f;

    // `truck` (with all it carries) is left out of the casts.
    const Clearance& look(const platform::PhysicsWorld& physics, const Pose& pose, const platform::GameObject* truck);
    // Casts on the next look, whatever the count.
    void forget() { framesToCast_ = 0; }
    const Clearance& last() const { return last_; }

private:
    Clearance last_;
    int framesToCast_ = 0;
};

}  // namespace autopilot

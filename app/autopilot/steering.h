#pragma once
// Steering: turns what the driver sees (the truck's pose and speed, where it must go, how much
// room there is ahead) into the two axes and the handbrake a player would use. No state: the
// autopilot calls it every frame.

#include <limits>

#include "platform/core/vec3.h"

namespace autopilot {

struct Pose {
    platform::Vec3 position;
    platform::Vec3 forward{0, 0, 1};  // the truck's nose, any length
    platform::Vec3 right{1, 0, 0};
    float speed = 0;  // m/s along the nose; negative backwards
};

// Free distance along three rays ahead (left, straight, right) and how far the ground falls a
// little way ahead; infinity when a ray hit nothing.
struct Clearance {
    static constexpr float kFar = std::numeric_limits<float>::infinity();
    float left = kFar, centre = kFar, right = kFar;
    float drop = 0;  // metres below the truck's wheels, ahead
};

struct DriveCommand {
    float steer = 0;     // "Horizontal": -1 left .. 1 right
    float vertical = 0;  // "Vertical": throttle up, brake (and reverse from a standstill) down
    bool handbrake = false;
};

class Steering {
public:
    // Cruising speed on a clear straight, m/s.
    float cruise = 13.0f;
    // Within this of a stop point the truck stands still.
    float stopRadius = 1.2f;

    // Degrees from the nose to `target` on the ground plane; positive to the right.
    static float bearing(const Pose& pose, platform::Vec3 target);
    static float groundDistance(platform::Vec3 a, platform::Vec3 b);

    // The speed to drive at: slower the sharper the turn, near an unknown bend (a checkpoint),
    // before a drop or an obstacle, and down to 0 at a stop point.
    float wantedSpeed(const Pose& pose, platform::Vec3 target, bool stopAtTarget, const Clearance& room) const;

    // Drives towards `target`; with stopAtTarget it comes to a standstill on it.
    DriveCommand towards(const Pose& pose, platform::Vec3 target, bool stopAtTarget, const Clearance& room) const;

    // Backs away from whatever holds the nose, turning the tail so the nose comes round to the
    // target.
    static DriveCommand reverseFrom(const Pose& pose, platform::Vec3 target);

    // Stands still: no pedal, handbrake on.
    static DriveCommand hold();
};

}  // namespace autopilot

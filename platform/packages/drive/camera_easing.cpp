/*
 * Frame arithmetic for the cameras that keeps no state between calls.
 */
#include "platform/packages/drive/camera_easing.h"

#include <cmath>

#include "platform/core/mathf.h"
#include "platform/core/transform.h"

namespace platform {

float easeShare(float rate, float dt) {
    if (!(rate > 0) || !(dt > 0)) return 0.0f;  // NaN included
    return 1.0f - std::exp(-rate * dt);
}

float levelHeading(const Transform& t) {
    const Vec3 f = t.forward();
    // Pointing straight up or down leaves no horizontal direction for atan2, so the Euler yaw
    // stands in.
    if (std::fabs(f.x) < 1e-6f && std::fabs(f.z) < 1e-6f) return t.eulerAngles().y;
    return std::atan2(f.x, f.z) * kRad2Deg;
}

}  // namespace platform

/*
 * Computes the eased yaw and height first, then places the camera from them and turns it to the
 * target.
 */
#include "vehicle/smooth_follow_step.h"

#include "platform/core/mathf.h"
#include "platform/core/quat.h"
#include "platform/core/transform.h"

void smoothFollowStep(platform::Transform& camera, const platform::Transform& target, float distance,
                      float height, float rotationDamping, float heightDamping, float dt) {
    const platform::Vec3 targetPos = target.position();
    const float wantedYaw = target.eulerAngles().y;
    const float wantedHeight = targetPos.y + height;

    const platform::Vec3 pos = camera.position();
    // Takes the short way round: from 350 to 10 degrees, a factor of 0.5 gives 0, not 180.
    const float yaw = platform::lerpAngle(camera.eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float camHeight = platform::lerp(pos.y, wantedHeight, heightDamping * dt);

    platform::Vec3 next = targetPos - platform::Quat::euler(0, yaw, 0) * platform::Vec3::forward() * distance;
    // distance is horizontal only; at distance 10 and 5 above, the camera is about 11.2 away.
    next.y = camHeight;
    camera.setPosition(next);
    camera.lookAt(targetPos);
}

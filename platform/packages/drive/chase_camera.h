#pragma once
// ChaseCamera: the third-person driving camera. After everything else has moved in a frame it
// eases its object towards a point `distance` behind and `height` above the target (behind
// along the target's heading, level with the ground) and looks down at `pitchAngle` degrees
// along that heading.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {

class ChaseCamera : public Component {
public:
    static void describe(TypeBuilder<ChaseCamera>& t);

    Ref<Transform> target;
    float distance = 8.0f;
    float height = 4.5f;
    float pitchAngle = 20.0f;  // degrees down from level
    // How fast the height and the heading follow, per second; 0 keeps what the camera has
    // (see easeShare).
    float followDamping = 6.0f;
    float rotationDamping = 4.0f;

    // Takes the target again (the active player vehicle when the target has gone, e.g. after
    // the vehicle was re-created) and jumps straight to the chase position.
    void RefreshTarget();
    void SetTarget(GameObject* object);

    // Where the camera settles for the target's present pose.
    Vec3 restingPosition() const;
    Quat restingRotation() const;

    void start() override;
    void lateUpdate() override;

private:
    void snap();
    float yaw_ = 0;
    float y_ = 0;
    bool placed_ = false;
};

}  // namespace platform

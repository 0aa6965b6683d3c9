#pragma once
// SmoothFollowController: a follow camera with an orbit view and a fixed view. Following, it
// keeps `distance` behind the target along a heading that turns after the target's at
// `rotationDamping`, at a height that rises and falls after it at `heightDamping`, looking at a
// point height * heightRatio above the target. Orbiting, it circles the target at
// orbitDistance (never nearer than orbitMinDistance, never below orbitMinVerticalAngle). The
// fixed view sits at fixedViewTarget (a driver's seat, say).

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {

class SmoothFollowController : public Component {
public:
    static void describe(TypeBuilder<SmoothFollowController>& t);

    enum View { Follow = 0, Orbit = 1, Fixed = 2 };

    Ref<Transform> target;
    Ref<Transform> fixedViewTarget;
    float distance = 10.0f;
    float height = 3.5f;
    float heightRatio = -0.1f;
    float rotationDamping = 3.0f;  // per second; 0 keeps the heading it has (see easeShare)
    float heightDamping = 2.0f;    // per second; 0 keeps the height it has
    float orbitDistance = 10.0f;
    float orbitMinDistance = 3.8f;
    float orbitMinVerticalAngle = 0.0f;  // degrees above level
    int view = Follow;

    // Jumps to where following the target settles, and puts the orbit behind it.
    void ResetSmoothFollow();
    // ResetSmoothFollow after `seconds` of game time (a delayed call).
    void ResetSmoothFollowAfter(float seconds);
    // Drops every delayed call this controller has pending.
    void CancelPendingCalls();
    void SetView(int view);
    void NextView();
    // Turns the orbit view by degrees (yaw about up, pitch up and down).
    void OrbitBy(float yawDegrees, float pitchDegrees);

    float orbitYaw() const { return orbitYaw_; }
    float orbitPitch() const { return orbitPitch_; }

    void start() override;
    void lateUpdate() override;

private:
    void follow(const Transform& t, float dt);
    void orbit(const Transform& t);
    float yaw_ = 0;
    float y_ = 0;
    float orbitYaw_ = 0;
    float orbitPitch_ = 15;
    bool placed_ = false;
};

}  // namespace platform

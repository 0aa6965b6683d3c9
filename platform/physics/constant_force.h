#pragma once
// ConstantForce: a continuous force along an axis, applied to the Rigidbody on its object every
// physics step (from fixedUpdate, so it acts on the step that follows).

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"

namespace platform {

class ConstantForce : public Component {
public:
    static void describe(TypeBuilder<ConstantForce>& t);

    Vec3 force{0, 0, 0};          // world axes, newtons
    Vec3 relativeForce{0, 0, 0};  // the object's axes, newtons
    Vec3 torque{0, 0, 0};         // world axes, N·m
    Vec3 relativeTorque{0, 0, 0};  // the object's axes, N·m

    void fixedUpdate() override;
};

}  // namespace platform

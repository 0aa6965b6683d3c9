#pragma once
// RotationTween: turns its object's local rotation from `from` to `to` Euler angles (degrees).
// The angles themselves are interpolated, so 0 to 360 about Y is one full turn.

#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"
#include "platform/packages/tween/tweener.h"

namespace platform {

class RotationTween : public Tweener {
public:
    static void describe(TypeBuilder<RotationTween>& t);

    Vec3 from{0, 0, 0};
    Vec3 to{0, 0, 0};

protected:
    void apply(float t) override;
};

}  // namespace platform

#pragma once
// UITween: moves its object's local position and/or scales it, from -> to. Made for UI panels
// and icons; UI rect transforms derive from Transform, so it works on them and on any object.

#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"
#include "platform/packages/tween/tweener.h"

namespace platform {

class UITween : public Tweener {
public:
    static void describe(TypeBuilder<UITween>& t);

    bool tweenPosition = true;
    Vec3 fromPosition{0, 0, 0};
    Vec3 toPosition{0, 0, 0};
    bool tweenScale = false;
    Vec3 fromScale{1, 1, 1};
    Vec3 toScale{1, 1, 1};

protected:
    void apply(float t) override;
};

}  // namespace platform

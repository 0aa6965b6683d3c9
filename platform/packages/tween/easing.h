#pragma once
// Easing curves: each maps progress 0..1 to an eased 0..1 (back and elastic overshoot between
// the ends). ease(type, 0) is 0 and ease(type, 1) is 1 for every type.

#include "platform/core/enum_names.h"

namespace platform {

CC_ENUM(EaseType,
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce
)

// `t` is clamped to 0..1 first.
float ease(EaseType type, float t);

}  // namespace platform

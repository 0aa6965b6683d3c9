#pragma once
// AnimationCurve: a value over time from keyframes with tangents (cubic Hermite between keys),
// clamped before the first and after the last key. Scene data gives it as
//   {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1, "inTangent": 2, "outTangent": 0}]}

#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {

struct Keyframe : Record {
    static void describe(RecordBuilder<Keyframe>& t);

    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

struct AnimationCurve : Record {
    static void describe(RecordBuilder<AnimationCurve>& t);

    std::vector<Keyframe> keys;

    // 0 without keys; keys need not be given in time order.
    float Evaluate(float t) const;
};

}  // namespace platform

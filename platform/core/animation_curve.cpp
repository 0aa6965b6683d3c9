#include "platform/core/animation_curve.h"

#include <algorithm>

#include "platform/core/type_builder.h"

namespace platform {

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    auto earlier = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
    // Keys from scene data are normally in order; only an unordered list pays for a copy.
    std::vector<Keyframe> reordered;
    if (!std::is_sorted(keys.begin(), keys.end(), earlier)) {
        reordered = keys;
        std::stable_sort(reordered.begin(), reordered.end(), earlier);
    }
    const std::vector<Keyframe>& sorted = reordered.empty() ? keys : reordered;
    if (t <= sorted.front().time) return sorted.front().value;
    if (t >= sorted.back().time) return sorted.back().value;
    auto next = std::upper_bound(sorted.begin(), sorted.end(), t,
                                 [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float s = (t - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Hermite basis; tangents are slopes per unit of time, so they scale with the span.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

void Keyframe::describe(RecordBuilder<Keyframe>& t) {
    t.field("time", &Keyframe::time)
        .field("value", &Keyframe::value)
        .field("inTangent", &Keyframe::inTangent)
        .field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::describe(RecordBuilder<AnimationCurve>& t) { t.field("keys", &AnimationCurve::keys); }

}  // namespace platform

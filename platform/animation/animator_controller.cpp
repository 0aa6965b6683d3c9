/*
 * Samples keyframe tracks at a given time and turns the names of parameters, states and clips into
 * indexes. Sampling relies on keys being in time order. The lookups scan from the front and give
 * the first match or -1, which a caller must test before indexing.
 */
#include "platform/animation/animator_controller.h"

#include "platform/core/type_builder.h"

#include <algorithm>

namespace platform {

Vec3 AnimationTrack::sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; keys at equal times make a jump, the later one wins.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // The range checks above leave a time strictly between the first and last key, so `next` has a
    // key before it and is not end().
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    // Steps instead of blending: with 1 at 0 s and 0 at 2 s, time 1.9 still gives 1.
    if (property == AnimatedProperty::Active) return a.value;
    const float span = b.time - a.time;
    const float u = span > 0 ? (time - a.time) / span : 1.0f;
    return Vec3::lerpUnclamped(a.value, b.value, u);
}

int AnimatorControllerData::findParameter(std::string_view name) const {
    for (size_t k = 0; k < parameters.size(); ++k)
        if (parameters[k].name == name) return static_cast<int>(k);
    return -1;
}

int AnimatorControllerData::findState(std::string_view name) const {
    for (size_t k = 0; k < states.size(); ++k)
        if (states[k].name == name) return static_cast<int>(k);
    return -1;
}

int AnimatorControllerData::findClip(std::string_view name) const {
    for (size_t k = 0; k < clips.size(); ++k)
        if (clips[k].name == name) return static_cast<int>(k);
    return -1;
}

void AnimatorController::describe(TypeBuilder<AnimatorController>& t) {
    t.property<std::string>("file", [](const AnimatorController& c) { return c.file(); });
}

}  // namespace platform

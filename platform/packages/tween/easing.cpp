/*
 * Evaluates an easing curve with a switch over its type, after clamping the input and returning
 * both ends untouched. The InOut curves other than sine split at 0.5 and give each half of the
 * input half of the output. The bounce curves share one piecewise helper, mirrored as needed. No
 * state is kept.
 */
#include "platform/packages/tween/easing.h"

#include <cmath>

#include "platform/core/mathf.h"

namespace platform {

namespace {

// Sets how far the back curves overshoot: with this value OutBack peaks at about 1.1, near t =
// 0.58.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float ease(EaseType type, float t) {
    t = clamp01(t);
    // The ends are exact for every curve, whatever rounding the formulas carry.
    if (t == 0.0f || t == 1.0f) return t;
    switch (type) {
        case EaseType::Linear: return t;
        case EaseType::InQuad: return t * t;
        case EaseType::OutQuad: return 1 - (1 - t) * (1 - t);
        case EaseType::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case EaseType::InCubic: return t * t * t;
        case EaseType::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case EaseType::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case EaseType::InSine: return 1 - std::cos(t * kPi / 2);
        case EaseType::OutSine: return std::sin(t * kPi / 2);
        case EaseType::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case EaseType::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case EaseType::OutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case EaseType::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
        case EaseType::InElastic: {
            // One wave lasts 0.3 of the progress, and its amplitude grows to 1 at the end. At t =
            // 0 the formula alone would leave about -0.0005, which the early return avoids.
            constexpr float c = 2 * kPi / 3;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c);
        }
        case EaseType::OutElastic: {
            constexpr float c = 2 * kPi / 3;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
        }
        case EaseType::InOutElastic: {
            constexpr float c = 2 * kPi / 4.5f;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
        }
        case EaseType::InBounce: return 1 - outBounce(1 - t);
        case EaseType::OutBounce: return outBounce(t);
        case EaseType::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    // Reached only when type holds no listed enumerator; progress then stays linear.
    return t;
}

}  // namespace platform

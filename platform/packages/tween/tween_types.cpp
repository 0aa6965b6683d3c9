#include "platform/packages/tween/tween_types.h"

#include "platform/core/type_registry.h"
#include "platform/packages/tween/rotation_tween.h"
#include "platform/packages/tween/ui_tween.h"

namespace platform {

void registerTweenTypes(TypeRegistry& r) {
    r.enumType<EaseType>("EaseType", {{"Linear", EaseType::Linear},
                                      {"InQuad", EaseType::InQuad},
                                      {"OutQuad", EaseType::OutQuad},
                                      {"InOutQuad", EaseType::InOutQuad},
                                      {"InCubic", EaseType::InCubic},
                                      {"OutCubic", EaseType::OutCubic},
                                      {"InOutCubic", EaseType::InOutCubic},
                                      {"InSine", EaseType::InSine},
                                      {"OutSine", EaseType::OutSine},
                                      {"InOutSine", EaseType::InOutSine},
                                      {"InBack", EaseType::InBack},
                                      {"OutBack", EaseType::OutBack},
                                      {"InOutBack", EaseType::InOutBack},
                                      {"InElastic", EaseType::InElastic},
                                      {"OutElastic", EaseType::OutElastic},
                                      {"InOutElastic", EaseType::InOutElastic},
                                      {"InBounce", EaseType::InBounce},
                                      {"OutBounce", EaseType::OutBounce},
                                      {"InOutBounce", EaseType::InOutBounce}});
    r.enumType<TweenStyle>("TweenStyle",
                           {{"Once", TweenStyle::Once}, {"Loop", TweenStyle::Loop}, {"PingPong", TweenStyle::PingPong}});

    r.component<Tweener>("Tweener")
        .field("duration", &Tweener::duration)
        .field("delay", &Tweener::delay)
        .field("easing", &Tweener::easing)
        .field("style", &Tweener::style)
        .field("ignoreTimeScale", &Tweener::ignoreTimeScale)
        .field("playOnEnable", &Tweener::playOnEnable)
        .field("onFinished", &Tweener::onFinished)
        .property<bool>("isPlaying", [](const Tweener& t) { return t.isPlaying(); })
        .property<bool>("isPaused", [](const Tweener& t) { return t.isPaused(); })
        .property<float>(
            "factor", [](const Tweener& t) { return t.factor(); }, [](Tweener& t, const float& f) { t.setFactor(f); })
        .op("PlayForward", &Tweener::PlayForward)
        .op("PlayReverse", &Tweener::PlayReverse)
        .op("Pause", &Tweener::Pause)
        .op("Resume", &Tweener::Resume)
        .op("ResetToBeginning", &Tweener::ResetToBeginning);

    r.component<RotationTween, Tweener>("RotationTween").field("from", &RotationTween::from).field("to", &RotationTween::to);

    r.component<UITween, Tweener>("UITween")
        .field("tweenPosition", &UITween::tweenPosition)
        .field("fromPosition", &UITween::fromPosition)
        .field("toPosition", &UITween::toPosition)
        .field("tweenScale", &UITween::tweenScale)
        .field("fromScale", &UITween::fromScale)
        .field("toScale", &UITween::toScale);
}

}  // namespace platform

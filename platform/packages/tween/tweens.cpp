/*
 * Supplies the apply step of the two concrete tweens: the base class hands in eased progress, and
 * each writes interpolated values to its object's local transform.
 */
#include "platform/core/game_object.h"
#include "platform/core/quat.h"
#include "platform/core/type_builder.h"
#include "platform/packages/tween/rotation_tween.h"
#include "platform/packages/tween/ui_tween.h"

namespace platform {

// Unclamped, because back and elastic curves leave 0..1: from 0 to 100 degrees, t = 1.1 gives 110.
void RotationTween::apply(float t) { transform().setLocalRotation(Quat::euler(Vec3::lerpUnclamped(from, to, t))); }

void UITween::apply(float t) {
    Transform& tr = transform();
    // A channel that is switched off is not written, so its current value stands.
    if (tweenPosition) tr.setLocalPosition(Vec3::lerpUnclamped(fromPosition, toPosition, t));
    if (tweenScale) tr.setLocalScale(Vec3::lerpUnclamped(fromScale, toScale, t));
}

void RotationTween::describe(TypeBuilder<RotationTween>& t) {
    t.field("from", &RotationTween::from).field("to", &RotationTween::to);
}

void UITween::describe(TypeBuilder<UITween>& t) {
    t.field("tweenPosition", &UITween::tweenPosition)
        .field("fromPosition", &UITween::fromPosition)
        .field("toPosition", &UITween::toPosition)
        .field("tweenScale", &UITween::tweenScale)
        .field("fromScale", &UITween::fromScale)
        .field("toScale", &UITween::toScale);
}

}  // namespace platform

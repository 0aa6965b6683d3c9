#include "platform/core/game_object.h"
#include "platform/core/quat.h"
#include "platform/packages/tween/rotation_tween.h"
#include "platform/packages/tween/ui_tween.h"

namespace platform {

void RotationTween::apply(float t) { transform().setLocalRotation(Quat::euler(Vec3::lerpUnclamped(from, to, t))); }

void UITween::apply(float t) {
    Transform& tr = transform();
    if (tweenPosition) tr.setLocalPosition(Vec3::lerpUnclamped(fromPosition, toPosition, t));
    if (tweenScale) tr.setLocalScale(Vec3::lerpUnclamped(fromScale, toScale, t));
}

}  // namespace platform

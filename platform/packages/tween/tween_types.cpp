/*
 * Registers the tween enums ahead of the components, and the base Tweener ahead of the two tweens
 * that name it as parent; nothing is registered when beginModule returns false.
 */
#include "platform/packages/tween/tween_types.h"

#include "platform/core/type_registry.h"
#include "platform/packages/tween/rotation_tween.h"
#include "platform/packages/tween/ui_tween.h"

namespace platform {

void registerTweenTypes(TypeRegistry& r) {
    if (!r.beginModule("tween")) return;
    r.enumType<EaseType>("EaseType");
    r.enumType<TweenStyle>("TweenStyle");
    r.component<Tweener>("Tweener");
    r.component<RotationTween, Tweener>("RotationTween");
    r.component<UITween, Tweener>("UITween");
}

}  // namespace platform

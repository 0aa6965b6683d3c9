#pragma once
// Registration of the tween package: EaseType, TweenStyle, Tweener, RotationTween, UITween.

namespace platform {
class TypeRegistry;
void registerTweenTypes(TypeRegistry& registry);
}  // namespace platform

#pragma once
// Registration of the animation module: Animator, AnimatorController, AnimatorUpdateMode and
// the "animator" asset kind.

namespace platform {
class TypeRegistry;
void registerAnimationTypes(TypeRegistry& registry);
}  // namespace platform

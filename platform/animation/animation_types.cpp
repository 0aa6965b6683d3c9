// Registration of the animation module's types and its asset kind.

#include "platform/animation/animation_types.h"

#include "platform/animation/animator.h"
#include "platform/animation/controller_file.h"
#include "platform/core/type_registry.h"

namespace platform {

void registerAnimationTypes(TypeRegistry& r) {
    if (!r.beginModule("animation")) return;
    r.enumType<AnimatorUpdateMode>("AnimatorUpdateMode");
    r.objectType<AnimatorController>("AnimatorController");
    r.component<Animator>("Animator");
    registerAnimatorAssetKind();
}

}  // namespace platform

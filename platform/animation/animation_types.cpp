// Registration of the animation module's types and its asset kind.

#include "platform/animation/animation_types.h"

#include "platform/animation/animator.h"
#include "platform/animation/controller_file.h"
#include "platform/core/type_registry.h"

namespace platform {

void registerAnimationTypes(TypeRegistry& r) {
    r.enumType<AnimatorUpdateMode>("AnimatorUpdateMode", {{"Normal", AnimatorUpdateMode::Normal},
                                                          {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
    r.objectType<AnimatorController>("AnimatorController")
        .property<std::string>("file", [](const AnimatorController& c) { return c.file(); });
    r.component<Animator>("Animator")
        .field("controller", &Animator::controller)
        .field("updateMode", &Animator::updateMode)
        .field("speed", &Animator::speed)
        .property<std::string>("currentState", [](const Animator& a) { return a.currentStateName(); })
        .property<float>("normalizedTime", [](const Animator& a) { return a.normalizedTime(); })
        .property<bool>("isInTransition", [](const Animator& a) { return a.isInTransition(); })
        .op("SetBool", &Animator::SetBool)
        .op("SetInteger", &Animator::SetInteger)
        .op("SetFloat", &Animator::SetFloat)
        .op("SetTrigger", &Animator::SetTrigger)
        .op("ResetTrigger", &Animator::ResetTrigger)
        .op("GetBool", &Animator::GetBool)
        .op("GetInteger", &Animator::GetInteger)
        .op("GetFloat", &Animator::GetFloat)
        .op("Play", &Animator::Play)
        .op("IsInState", &Animator::IsInState);
    registerAnimatorAssetKind();
}

}  // namespace platform

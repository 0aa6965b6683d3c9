#pragma once
// ParticilController: the wing-tip flames of a wings object, switched on and off after a delay.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Animator;
}

class ParticilController : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ParticilController>& t);

    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::GameObject> fireparticleLeft;
    platform::Ref<platform::GameObject> fireparticlRight;
    bool isActive = false;

    void ActiveObject();
    void UnActiveObject();
    void ActiveAfter(float time);
    void UnActiveAfter(float time);
};

#pragma once
// LookAtTargetController: the guidance arrow on a vehicle. After everything else has moved in a
// frame it turns towards `Target`, smoothly (spherical interpolation by frame time × damping)
// or at once.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class LookAtTargetController : public platform::Component {
public:
    static void describe(platform::TypeBuilder<LookAtTargetController>& t);

    platform::Ref<platform::Transform> Target;
    bool smooth = true;
    float damping = 6;

    void lateUpdate() override;
};

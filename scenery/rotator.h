#pragma once
// Turns its object about the vertical by a curve over time; pitch and roll are reset to 0.

#include "platform/core/animation_curve.h"
#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class Rotator : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Rotator>& t);

    platform::AnimationCurve curve;
    float speed = 0;
    float time = 0;

    void update() override;
};

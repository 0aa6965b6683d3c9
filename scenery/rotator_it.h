#pragma once
// Turns its object about its local vertical at RotarSpeed degrees per second, keeping the local
// pitch and roll it started with.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"

class Rotator_it : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Rotator_it>& t);

    platform::Vec3 OriginalRotate{};
    float rotateDegree = 0;
    float RotarSpeed = 0;

    void start() override;
    void update() override;
};

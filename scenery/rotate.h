#pragma once
// Spins its object about the vertical at 100 degrees per second, in world space.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"

class Rotate : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Rotate>& t);

    platform::Vec3 angle{};

    void start() override;
    void update() override;
};

#pragma once
// NOS_Filled: the nitrous gauge of the driving controls. Its first child's image fills with the
// nitrous of the vehicle the player drives; the tank starts empty when the gauge first runs.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class NOS_Filled : public platform::Component {
public:
    static void describe(platform::TypeBuilder<NOS_Filled>& t);

    void start() override;
    void update() override;
};

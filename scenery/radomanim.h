#pragma once
// Picks one of five idle animations at random for its object's animator ("Anim" 0 to 4).

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class radomanim : public platform::Component {
public:
    static void describe(platform::TypeBuilder<radomanim>& t);

    float no = 0;

    void start() override;
};

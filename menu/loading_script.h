#pragma once
// Hides its own object `time` seconds after it first runs.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class LoadingScript : public platform::Component {
public:
    static void describe(platform::TypeBuilder<LoadingScript>& t);

    float time = 0;

    void start() override;
    void False();
};

#pragma once
// Opens the menu (build index 1) `time` whole seconds after it first runs.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class SceneSwitch_Zel : public platform::Component {
public:
    static void describe(platform::TypeBuilder<SceneSwitch_Zel>& t);

    int time = 0;

    void start() override;
    void Switch();
};

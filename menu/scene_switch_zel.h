#pragma once
// Opens the menu (build index 1) `time` whole seconds after it first runs.

#include "platform/core/component.h"

class SceneSwitch_Zel : public platform::Component {
public:
    int time = 0;

    void start() override;
    void Switch();
};

#pragma once
// LevelSelectionManager: the plain level start of a level button: store the level, then load
// the gameplay scene at once, with no loading panel.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class LevelSelectionManager : public platform::Component {
public:
    static void describe(platform::TypeBuilder<LevelSelectionManager>& t);

    void SetLevelValue(int lValue);
    void LoadGamePlay();
};

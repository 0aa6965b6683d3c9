#pragma once
// LevelLockingCheck: on each level button. When the button is shown it opens itself if the
// chosen series' unlock counter reaches its level, and marks it completed when the counter has
// passed it; a locked button keeps the state the scene gives it.

#include "menu/menu_scene_parts.h"
#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class LevelLockingCheck : public platform::Component {
public:
    static void describe(platform::TypeBuilder<LevelLockingCheck>& t);

    // Above this a counter would open more levels than a series has: the store is damaged.
    static constexpr int kHighestCounter = 47;

    int ID = 0;

    void onEnable() override;

    // The counter of `levelMode` as the buttons use it; -1 for a series that has none.
    static int unlockCounter(int levelMode);

private:
    MenuSceneParts parts_{"LevelLockingCheck"};
};

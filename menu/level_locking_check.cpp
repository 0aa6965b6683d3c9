/*
 * Sets a level button's state at the moment it is enabled, so a changed counter shows only after
 * the button has been disabled and enabled again. onEnable asks unlockCounter for the chosen
 * series' capped counter and compares it with the button's ID.
 */
#include "menu/level_locking_check.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/ui/selectable.h"
#include "progress/prefs_manager.h"

namespace {

// Positions among the button's children; reordering them in the scene would switch the wrong
// objects.
constexpr int kLockChild = 2;
constexpr int kCompletedChild = 3;

}  // namespace

int LevelLockingCheck::unlockCounter(int levelMode) {
    int stored = 0;
    if (levelMode == 0)
        stored = PrefsManager::GetLevelLocking();
    else if (levelMode == 1)
        stored = PrefsManager::GetCityModeLevelLocking();
    else
        return -1;
    if (stored <= kHighestCounter) return stored;
    // Every button runs this; one line per damaged value is enough.
    static int lastReported[2] = {0, 0};
    // Only modes 0 and 1 get this far, so levelMode is a valid index. A different damaged value is
    // reported again.
    if (lastReported[levelMode] != stored) {
        lastReported[levelMode] = stored;
        platform::log::error("level selection: the unlock counter of level mode " + std::to_string(levelMode) +
                             " reads " + std::to_string(stored) + ", more than every level; the buttons use " +
                             std::to_string(kHighestCounter));
    }
    return kHighestCounter;
}

void LevelLockingCheck::onEnable() {
    const int counter = unlockCounter(PrefsManager::GetLevelMode());
    if (counter < 0) return;
    platform::GameObject& button = gameObject();
    // With a counter of 5, button 3 opens and is marked completed, button 5 opens and has its mark
    // removed below, and button 6 is left untouched.
    if (counter >= ID) {
        if (platform::GameObject* lock = parts_.child(*this, button, kLockChild, "lock icon")) lock->setActive(false);
        if (auto* ui = button.getComponent<platform::Button>()) {
            ui->interactable = true;
            ui->setEnabled(true);
        } else {
            parts_.reportOnce(*this, "Button", "the level button carries no Button; level " + std::to_string(ID) +
                                                   " cannot be pressed");
        }
        if (platform::GameObject* done = parts_.child(*this, button, kCompletedChild, "completed marker"))
            done->setActive(true);
    }
    if (counter == ID) {
        // The newest open level is not completed yet.
        if (platform::GameObject* done = parts_.child(*this, button, kCompletedChild, "completed marker"))
            done->setActive(false);
    }
}

void LevelLockingCheck::describe(platform::TypeBuilder<LevelLockingCheck>& t) { t.field("ID", &LevelLockingCheck::ID); }

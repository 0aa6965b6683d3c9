// The packages' hooks that the game connects: the driving controls keep their scheme in the
// progress store.

#include <gtest/gtest.h>

#include "app/game/game_types.h"
#include "platform/core/world.h"
#include "platform/packages/drive/mobile_controls.h"
#include "platform/store/store.h"
#include "progress/prefs_manager.h"

namespace {

TEST(GameHooksTest, DrivingControlsReadAndWriteTheStoredScheme) {
    registerGameTypes();
    platform::setStore(platform::Store::inMemory());
    PrefsManager::SetControlls(1);
    platform::World world;
    auto* controls = world.createObject("DriveCanvas")->addComponent<platform::MobileControls>();
    world.runFrame(1.0 / 60);
    EXPECT_EQ(controls->controlScheme, 1) << "read from the store when the controls start";
    controls->SwitchControls();
    EXPECT_EQ(PrefsManager::GetControlls(), 2);
    controls->SwitchControls();
    EXPECT_EQ(PrefsManager::GetControlls(), 0) << "0 -> 1 -> 2 -> 0";
    controls->SetControlScheme(3);
    EXPECT_EQ(PrefsManager::GetControlls(), 0) << "the settings write the store themselves";
}

}  // namespace

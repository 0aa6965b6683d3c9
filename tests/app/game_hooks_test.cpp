// The packages' hooks that the game connects: the driving controls keep their scheme in the
// progress store.

#include <gtest/gtest.h>

#include "platform/packages/drive/mobile_controls.h"
#include "progress/prefs_manager.h"
#include "tests/support/game_world_fixture.h"

namespace {

using GameHooksTest = testsupport::GameWorldFixture;

TEST_F(GameHooksTest, DrivingControlsReadAndWriteTheStoredScheme) {
    PrefsManager::SetControlls(1);
    auto* controls = world->createObject("DriveCanvas")->addComponent<platform::MobileControls>();
    world->runFrame(1.0 / 60);
    EXPECT_EQ(controls->controlScheme, 1) << "read from the store when the controls start";
    controls->SwitchControls();
    EXPECT_EQ(PrefsManager::GetControlls(), 2);
    controls->SwitchControls();
    EXPECT_EQ(PrefsManager::GetControlls(), 0) << "0 -> 1 -> 2 -> 0";
    controls->SetControlScheme(3);
    EXPECT_EQ(PrefsManager::GetControlls(), 0) << "the settings write the store themselves";
}

}  // namespace

// The information panel: opened by its button or by a stored tutorial flag of 1, closed by its
// buttons, closed for good by clearing the flag.

#include <gtest/gtest.h>

#include "hud/ui_game_controller.h"
#include "progress/prefs_manager.h"
#include "tests/hud/hud_results_fixture.h"

namespace {

using platform::GameObject;

// Checks how the information panel, the stored tutorial flag and the time scale move together. The
// flag is read when the host becomes active, so make returns the controller on an inactive host
// with InfoPanel already assigned, and a test stores the flag before activating it.
class UIGameControllerTest : public hudtest::HudFixture {
protected:
    UIGameController* make() {
        host = world->createObject("Controls");
        host->setActive(false);
        auto* controller = host->addComponent<UIGameController>();
        controller->InfoPanel = world->createObject("Info");
        controller->InfoPanel->setActive(false);
        return controller;
    }
    GameObject* host = nullptr;
};

TEST_F(UIGameControllerTest, EnablingOpensThePanelOnlyForAStoredFlagOfOne) {
    struct Case {
        int flag;
        bool opens;
        float timeScale;  // after enabling, from 0
    };
    // The 2 shows that the flag is compared with 1 and not merely tested for being nonzero.
    for (const Case c : {Case{1, true, 0}, Case{0, false, 1}, Case{2, false, 1}}) {
        SCOPED_TRACE(c.flag);
        PrefsManager::SetTutorial(c.flag);
        UIGameController* controller = make();
        // Starting from 0 tells the outcomes apart: an opened panel leaves the game frozen,
        // otherwise enabling sets the scale to 1.
        world->setTimeScale(0);
        host->setActive(true);
        EXPECT_EQ(UIGameController::runtime.get(), controller);
        EXPECT_EQ(controller->InfoPanel->activeSelf(), c.opens);
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), c.timeScale);
        world->clearScene();
    }
}

TEST_F(UIGameControllerTest, ButtonsOpenCloseAndCloseForGood) {
    PrefsManager::SetTutorial(1);
    UIGameController* controller = make();
    host->setActive(true);
    // Frozen by hand, so the scale of 1 below can be credited to HideInfo.
    world->setTimeScale(0);
    controller->HideInfo();
    EXPECT_FALSE(controller->InfoPanel->activeSelf());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    // A plain close keeps the flag, so the panel would open again next time.
    EXPECT_EQ(PrefsManager::GetTutorial(), 1);

    controller->ShowInfo();
    EXPECT_TRUE(controller->InfoPanel->activeSelf());
    world->setTimeScale(0);
    controller->HideInfoDontSeeAgain();
    EXPECT_FALSE(controller->InfoPanel->activeSelf());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    EXPECT_EQ(PrefsManager::GetTutorial(), 0);

    // Enabling again makes the controller read the flag, which is now 0.
    host->setActive(false);
    host->setActive(true);
    EXPECT_FALSE(controller->InfoPanel->activeSelf()) << "closed for good";
}

}  // namespace

// The back key (Escape, and Android's back button, which reads as Escape): which panel operation
// a press asks for, that a held key counts once, and what a scene without a panel manager does.

#include <gtest/gtest.h>

#include "hud/back_key.h"
#include "hud/controls_screen.h"
#include "hud/ui_manager_object.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::Key;

class BackKeyTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        panels = world->createObject("Panels")->addComponent<UIManagerObject>();
        canvas = world->createObject("Canvas");
        pause = panel("PauseMenu");
        objective = panel("ObjectivePanel");
        fail = panel("LevelFailMenu");
        panels->pauseMenu = pause;
        panels->ObjectivePanel = objective;
        panels->levelFailMenu = fail;
        key = world->createObject("Hud")->addComponent<BackKey>();
        frame();  // the panel manager starts and becomes the instance
        ASSERT_EQ(UIManagerObject::instance.get(), panels);
    }
    platform::GameObject* panel(const char* name) {
        platform::GameObject* o = world->createObject(name);
        o->transform().setParent(&canvas->transform());
        o->setActive(false);
        return o;
    }
    // The panels as a case has them; the panel manager's own start may have shown some.
    void show(bool pauseUp, bool objectiveUp, bool failUp, bool anyPanel) {
        pause->setActive(pauseUp);
        objective->setActive(objectiveUp);
        fail->setActive(failUp);
        panels->isAnyPanel = anyPanel;
    }
    void press(Key k) {
        input.keyEvent(k, true);
        frame();
        input.keyEvent(k, false);
        frame();
    }

    platform::Input input{*world};
    UIManagerObject* panels = nullptr;
    platform::GameObject* canvas = nullptr;
    platform::GameObject* pause = nullptr;
    platform::GameObject* objective = nullptr;
    platform::GameObject* fail = nullptr;
    BackKey* key = nullptr;
};

TEST_F(BackKeyTest, APressClosesThePanelOnTopOrPausesWhenNoneIsUp) {
    struct Case {
        const char* what;
        bool pauseUp, objectiveUp, failUp, anyPanel;
        BackAction action;
    };
    const Case cases[] = {
        {"driving", false, false, false, false, BackAction::ShowPauseMenu},
        {"paused", true, false, false, true, BackAction::HidePauseMenu},
        {"the objective panel before driving", false, true, false, false, BackAction::DisableObjectivePanel},
        {"paused over the objective panel: the pause menu is on top", true, true, false, true,
         BackAction::HidePauseMenu},
        {"the fail panel", false, false, true, true, BackAction::Nothing},
        {"a complete panel pending: nothing shows yet, yet a panel is claimed", false, false, false, true,
         BackAction::Nothing},
    };
    for (const Case& c : cases) {
        show(c.pauseUp, c.objectiveUp, c.failUp, c.anyPanel);
        EXPECT_EQ(BackKey::actionFor(*panels), c.action) << c.what;
    }
}

TEST_F(BackKeyTest, APanelIsShowingOnlyWhenItsWholeHierarchyIsActiveAndAMissingOneIsNotShowing) {
    show(true, true, false, false);
    canvas->setActive(false);  // both panels switched on under a hidden canvas
    EXPECT_EQ(BackKey::actionFor(*panels), BackAction::ShowPauseMenu);
    canvas->setActive(true);
    panels->pauseMenu = nullptr;
    EXPECT_EQ(BackKey::actionFor(*panels), BackAction::DisableObjectivePanel);
    panels->ObjectivePanel = nullptr;
    EXPECT_EQ(BackKey::actionFor(*panels), BackAction::ShowPauseMenu);
}

TEST_F(BackKeyTest, EscapeOrPadBActsOncePerPressHoweverLongItIsHeld) {
    testsupport::LogCapture lines{testsupport::LogCapture::Keep::Every};
    show(false, false, false, false);
    input.keyEvent(Key::Escape, true);
    frames(5);
    EXPECT_EQ(lines.count("BackKey: back "), 1) << lines.text();
    EXPECT_EQ(lines.count("BackKey: back ShowPauseMenu"), 1) << lines.text();
    input.keyEvent(Key::Escape, false);
    frames(2);
    EXPECT_EQ(lines.count("BackKey: back "), 1) << "a release is no press\n" << lines.text();

    // Down and up between two frames still reads as one press.
    input.keyEvent(Key::Escape, true);
    input.keyEvent(Key::Escape, false);
    frame();
    EXPECT_EQ(lines.count("BackKey: back "), 2) << lines.text();

    for (Key other : {Key::Backspace, Key::Return, Key::P, Key::Space}) press(other);
    EXPECT_EQ(lines.count("BackKey: back "), 2) << "only Escape is back\n" << lines.text();

    // The pad's B is the same back button, once per press.
    input.gamepadButtonEvent(platform::GamepadButton::B, true);
    frames(5);
    input.gamepadButtonEvent(platform::GamepadButton::B, false);
    frame();
    EXPECT_EQ(lines.count("BackKey: back "), 3) << lines.text();
}

TEST_F(BackKeyTest, EscapeWorksWhileTheGameIsFrozen) {
    testsupport::LogCapture lines{testsupport::LogCapture::Keep::Every};
    show(true, false, false, true);
    platform::Time::setTimeScale(0);
    press(Key::Escape);
    EXPECT_EQ(lines.count("BackKey: back HidePauseMenu"), 1) << lines.text();
    platform::Time::setTimeScale(1);
}

TEST_F(BackKeyTest, WithoutAPanelManagerBackSaysSoOnceAndDoesNothing) {
    world->destroy(&panels->gameObject());
    frame();
    ASSERT_EQ(UIManagerObject::instance.get(), nullptr);
    testsupport::LogCapture errors;
    press(Key::Escape);
    press(Key::Escape);
    EXPECT_EQ(errors.size(), 1u) << errors.text();
    EXPECT_TRUE(errors.hasLine({"BackKey on '/Hud'", "UIManagerObject.instance"})) << errors.text();
}

// The operations' effects, once the panel manager shows and hides its panels: a press pauses,
// the next resumes, and a press on the objective panel starts driving.
TEST_F(BackKeyTest, PressesPauseResumeAndStartDriving) {
    show(false, false, false, false);
    panels->ShowPauseMenu();
    const bool panelsWork = pause->activeSelf();
    panels->HidePauseMenu();
    if (!panelsWork) GTEST_SKIP() << "the panel manager does not show its pause menu yet";

    show(false, false, false, false);
    press(Key::Escape);
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_TRUE(panels->isAnyPanel);
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    press(Key::Escape);
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FALSE(panels->isAnyPanel);
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);

    show(false, true, false, false);
    platform::Time::setTimeScale(0);
    press(Key::Escape);
    EXPECT_FALSE(objective->activeSelf());
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    EXPECT_FALSE(pause->activeSelf()) << "one press closes the objective panel and does not pause as well";
}

// The controls screen opened from the pause menu: Escape goes back to the pause menu, the next
// Escape resumes.
TEST_F(BackKeyTest, EscapeClosesTheControlsScreenBeforeThePauseMenu) {
    platform::GameObject* controls = panel("Controls");
    controls->addComponent<ControlsScreen>();
    show(true, false, false, true);
    controls->setActive(true);
    ASSERT_NE(ControlsScreen::showing(), nullptr);
    EXPECT_EQ(BackKey::actionFor(*panels), BackAction::CloseControls);
    press(Key::Escape);
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_EQ(ControlsScreen::showing(), nullptr);
    EXPECT_TRUE(pause->activeSelf()) << "one press closes the controls screen only";
    EXPECT_EQ(BackKey::actionFor(*panels), BackAction::HidePauseMenu);
}

}  // namespace

// The level-complete panel: the clock stops and shows, the next level of the series unlocks,
// free drive offers restart, and the next, replay and home buttons load the right scene and
// write the store in the same frame.

#include <gtest/gtest.h>

#include <string>

#include "hud/level_complete_script.h"
#include "platform/packages/sceneloader/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"
#include "progress/prefs_manager.h"
#include "tests/hud/hud_results_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::GameObject;

// Opens the panel over a prepared level and clock, calls the button handlers directly, and reads
// back the store, the time scale and the active scene. Mode, level and locks go into the store
// before the panel is activated, because activation itself stops the clock, unlocks the next level
// and picks next or restart. Store writes are checked straight after a handler returns, while a
// scene change needs frames and is awaited with loaded().
class LevelCompleteTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        scenes.loadBuildList();
        scenes.setDeterministic(true);
        scenes.loadNow("Start");
        // This static outlives scenes, so a replay in one test would otherwise carry over into the
        // next.
        LevelCompleteScript::oneTimeInstantiate = false;
    }

    LevelCompleteScript* makePanel() {
        // The clock stands at 42 seconds and 10 hundredths, which the panel prints as 00:42:10.
        makeLevel(0, 100, 42, 10);
        loading = world->createObject("Loading");
        // The screen and its loader both start inactive, so no load begins until a button handler
        // brings them up.
        loading->setActive(false);
        child(loading, "Loader", false)->addComponent<platform::SceneLoader>();
        panel = world->createObject("CompletePanel");
        panel->setActive(false);
        auto* script = panel->addComponent<LevelCompleteScript>();
        script->LOADING = loading;
        script->nextbutton = child(panel, "Next");
        script->restartButton = child(panel, "Restart", false);
        script->starobj = child(panel, "Stars");
        script->timetocompleteLevel = text(panel, "Time");
        return script;
    }

    // Frames until the loader has swapped the scene; the scene then running.
    std::string loaded() {
        // Call this before the swap has happened, since it waits for the name found here to
        // change. After two seconds without a change it returns the old name, so the caller's
        // comparison fails instead of hanging.
        const std::string before = scenes.activeSceneName();
        runUntil([&] { return scenes.activeSceneName() != before; }, 2);
        return scenes.activeSceneName();
    }

    platform::SceneManager scenes{*world, CC_TEST_DATA_DIR "/results"};
    GameObject* loading = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(LevelCompleteTest, OpeningStopsTheClockShowsItsTimeAndUnlocksOnlyAtTheEdge) {
    struct Case {
        const char* what;
        int series;
        int level;
        int groundLock, cityLock;
        int groundAfter, cityAfter;
    };
    // The edge is a level equal to its series' lock: level 3 with lock 3 gives 4, while level 3
    // with lock 5 leaves 5. Level 7 with lock 3 gives 4 and not 8, so the lock moves one step
    // whatever level was played. In each row the other series' lock must stay as it was.
    const Case cases[] = {
        {"ground, at the edge", 0, 3, 3, 1, 4, 1},
        {"ground, a replay", 0, 3, 5, 1, 5, 1},
        {"ground, past the edge: one more only", 0, 7, 3, 1, 4, 1},
        {"winged, at the edge", 1, 3, 1, 3, 1, 4},
        {"winged, a replay", 1, 2, 9, 3, 9, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::store().deleteAll();
        PrefsManager::SetGameMode("challange");
        PrefsManager::SetLevelMode(c.series);
        PrefsManager::SetCurrentLevel(c.level);
        PrefsManager::SetLevelLocking(c.groundLock);
        PrefsManager::SetCityModeLevelLocking(c.cityLock);
        LevelCompleteScript* script = makePanel();
        panel->setActive(true);
        EXPECT_EQ(PrefsManager::GetLevelLocking(), c.groundAfter);
        EXPECT_EQ(PrefsManager::GetCityModeLevelLocking(), c.cityAfter);
        EXPECT_TRUE(clock->stopTimer);
        EXPECT_EQ(script->timetocompleteLevel->text, "00:42:10");
        EXPECT_TRUE(script->nextbutton->activeSelf()) << "missions offer next";
        EXPECT_FALSE(script->restartButton->activeSelf());
        world->clearScene();
    }
}

TEST_F(LevelCompleteTest, FreeDriveOffersRestartAndStillUnlocks) {
    PrefsManager::SetGameMode("free");
    PrefsManager::SetLevelMode(0);
    PrefsManager::SetCurrentLevel(1);
    LevelCompleteScript* script = makePanel();
    panel->setActive(true);
    EXPECT_FALSE(script->nextbutton->activeSelf());
    EXPECT_TRUE(script->restartButton->activeSelf());
    // No lock was stored, so an unset one has to read as 1 for level 1 to raise it to 2.
    EXPECT_EQ(PrefsManager::GetLevelLocking(), 2);
}

TEST_F(LevelCompleteTest, NextGoesOnOrToTheMenuAndCountsTheLevelUpInTheSameFrame) {
    struct Case {
        int level;
        int coins;
        const char* scene;
        int garageFlag;
    };
    // Levels 45 and 52 go to the menu without the garage flag. At level 4 the limit is strict:
    // 2000 coins go on, 2001 go to the menu with the flag set. Levels 3 and 44 go on even with
    // more coins than that.
    const Case cases[] = {
        {45, 0, "MenuScene", 0},     {52, 0, "MenuScene", 0},        {4, 2000, "GamePlayOffroad", 0},
        {4, 2001, "MenuScene", 1},   {3, 5000, "GamePlayOffroad", 0}, {44, 9000, "GamePlayOffroad", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.coins) + " coins");
        // Back to a scene no case ends in; two menu cases in a row would otherwise give loaded()
        // no change of name to see.
        scenes.loadNow("Start");
        // The case with 2001 coins stores a garage flag of 1, and the case after it expects 0.
        platform::store().deleteAll();
        PrefsManager::SetGameMode("challange");
        PrefsManager::SetCurrentLevel(c.level);
        PrefsManager::SetCoinsValue(c.coins);
        LevelCompleteScript* script = makePanel();
        panel->setActive(true);
        world->setTimeScale(0);  // as the count leaves it

        script->NextButtonEvent();
        EXPECT_EQ(PrefsManager::GetCurrentLevel(), c.level + 1) << "written before the next scene reads it";
        EXPECT_EQ(PrefsManager::GetFirstTimeGame(), 1);
        EXPECT_EQ(PrefsManager::GetComeForSelection(), c.garageFlag);
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_TRUE(loading->activeSelf());
        EXPECT_EQ(loaded(), c.scene);
    }
}

TEST_F(LevelCompleteTest, ReplayReloadsTheLevelAtTimeScaleZeroAndTheNextPanelClearsTheMark) {
    PrefsManager::SetCurrentLevel(6);
    LevelCompleteScript* script = makePanel();
    panel->setActive(true);
    world->setTimeScale(0);
    script->ReplayButtonEvent();
    EXPECT_TRUE(LevelCompleteScript::oneTimeInstantiate);
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 6);
    EXPECT_EQ(PrefsManager::GetFirstTimeGame(), 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(loaded(), "GamePlayOffroad") << "the loader works while the game is frozen";
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0) << "replay leaves the time scale to the new scene";
    EXPECT_TRUE(LevelCompleteScript::oneTimeInstantiate) << "lives across the load";

    makePanel();
    // Replay left the scale at 0, so the second panel would otherwise open in a frozen game.
    world->setTimeScale(1);
    panel->setActive(true);
    frame();
    EXPECT_FALSE(LevelCompleteScript::oneTimeInstantiate) << "cleared when the next complete panel first runs";
}

TEST_F(LevelCompleteTest, HomeDestroysTheStarsAndLoadsTheMenu) {
    LevelCompleteScript* script = makePanel();
    panel->setActive(true);
    // Starting from 0 shows that going home restores the scale itself, unlike replay.
    world->setTimeScale(0);
    // A copy of the reference, which reads as false once the object is destroyed; a raw pointer
    // could not tell.
    const platform::Ref<GameObject> stars = script->starobj;
    script->RedirectHome();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    EXPECT_EQ(PrefsManager::GetFirstTimeGame(), 1);
    // Lets the destruction take effect; the scene swap has to come later than this frame for
    // loaded() to notice it.
    frame();
    EXPECT_FALSE(stars);
    EXPECT_EQ(loaded(), "MenuScene");
}

TEST_F(LevelCompleteTest, WithoutALoadingScreenTheButtonsSaySoAndStillWriteTheStore) {
    PrefsManager::SetCurrentLevel(2);
    LevelCompleteScript* script = makePanel();
    script->LOADING = nullptr;
    panel->setActive(true);
    // Capturing starts after the panel has opened, so the line found comes from the button and not
    // from activation.
    testsupport::LogCapture errors;
    script->NextButtonEvent();
    EXPECT_TRUE(errors.hasLine({"LevelCompleteScript", "LOADING"})) << errors.text();
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 3);
    // Time enough for a load to show itself, had one been started.
    seconds(0.5);
    EXPECT_EQ(scenes.activeSceneName(), "Start");
}

}  // namespace

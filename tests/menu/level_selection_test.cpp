// Level selection: which list and back button the screen shows for the stored series, what each
// level button's lock check opens and marks, the mode choices, the mode locks and the two ways a
// level starts.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "menu/level_locking_check.h"
#include "menu/level_selecion_handler.h"
#include "menu/level_selection_manager.h"
#include "platform/packages/sceneloader/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"
#include "platform/ui/selectable.h"
#include "progress/prefs_manager.h"
#include "tests/menu/menu_parts_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::GameObject;

// Two of these are compared whole by EXPECT_EQ, which uses the defaulted operator== here and
// prints a mismatch through the operator<< below. Default values equal kLocked.
struct ButtonState {
    bool open = false;
    bool completed = false;
    bool operator==(const ButtonState&) const = default;
};

// The test library finds this by argument-dependent lookup, so it has to stay in the same
// namespace as ButtonState. A failed check then reads "open+completed" or "locked" instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const ButtonState& s) {
    return out << (s.open ? "open" : "locked") << (s.completed ? "+completed" : "");
}

class LevelSelectionTest : public menutest::MenuPartsFixture {
protected:
    // The screen with both lists (inactive until the screen shows them) of the given levels.
    void makeScreen(const std::vector<int>& ids) {
        // The screen is switched off before its handler is added and stays off while the fields
        // are filled. The handler's start-up code therefore meets a complete screen when show()
        // activates it.
        screen = world->createObject("LevelSelection");
        screen->setActive(false);
        handler = screen->addComponent<LevelSelecionHandler>();
        for (int list = 0; list < 2; ++list) {
            // The list's position in Levels is its series number: 0 is the ground series, 1 the
            // winged one. The buttons array uses the same index, so buttons[1][2] is level 2 of
            // the winged list.
            GameObject* l = child(screen, "List" + std::to_string(list), false);
            handler->Levels.push_back(l);
            for (int id : ids) buttons[list][id] = makeButton(l, id);
        }
        handler->Modes = child(screen, "Modes");
        handler->Desertmode = child(screen, "Desert");
        // The lock is each mode's first child, and the mode lock test reads it back as child(0).
        // Another child added ahead of it would shift that index.
        child(handler->Desertmode.get(), "Lock");
        handler->snowmode = child(screen, "Snow");
        child(handler->snowmode.get(), "Lock");
        handler->parkingquit = child(screen, "ParkingQuit");
        handler->careerquit = child(screen, "CareerQuit");
        handler->coin1 = text(screen, "Coins");
    }
    // A level button as the scene gives it: locked, not interactable, no completed marker.
    GameObject* makeButton(GameObject* list, int id) {
        // The order of the four children matters because they are found by position: Label is 0,
        // Frame 1, Lock 2 and Completed 3. state() reads children 2 and 3, and the bare button
        // test expects a report about child 2.
        GameObject* b = child(list, "Level" + std::to_string(id));
        b->addComponent<platform::Button>()->interactable = false;
        child(b, "Label");
        child(b, "Frame");
        child(b, "Lock");
        child(b, "Completed", false);
        // The ID is set after the component is added. That works because the list above the button
        // is still inactive, so no check runs with an unset ID.
        b->addComponent<LevelLockingCheck>()->ID = id;
        return b;
    }
    void show() {
        screen->setActive(true);
        frame();
    }

    // Reads the state back from the scene and not from the store. "Open" needs the lock hidden,
    // the button interactable and its component enabled. If lock and button contradict each other,
    // a failure is recorded but the test goes on. An id that makeScreen was not given makes at()
    // throw.
    ButtonState state(int list, int id) const {
        GameObject* b = buttons[list].at(id);
        const auto* ui = b->getComponent<platform::Button>();
        const bool lockShown = b->transform().child(2)->gameObject().activeSelf();
        EXPECT_EQ(lockShown, !ui->interactable) << "level " << id << ": the lock and the button disagree";
        return {!lockShown && ui->interactable && ui->enabled(), b->transform().child(3)->gameObject().activeSelf()};
    }
    bool shown(const platform::Ref<GameObject>& o) const { return o->activeSelf(); }

    GameObject* screen = nullptr;
    LevelSelecionHandler* handler = nullptr;
    std::map<int, GameObject*> buttons[2];
};

constexpr ButtonState kLocked{false, false};
constexpr ButtonState kNewest{true, false};
constexpr ButtonState kDone{true, true};

TEST_F(LevelSelectionTest, FreshInstallShowsTheWingedListWithOnlyItsFirstLevelOpen) {
    // Nothing is stored beforehand, so list 1 and a counter of 1 are what the getters yield on an
    // empty store: level 1 is the newest and the others stay locked.
    makeScreen({1, 2, 3});
    show();
    EXPECT_TRUE(shown(handler->Levels[1]));
    EXPECT_FALSE(shown(handler->Levels[0]));
    EXPECT_TRUE(shown(handler->parkingquit));
    EXPECT_FALSE(shown(handler->careerquit));
    EXPECT_EQ(state(1, 1), kNewest);
    EXPECT_EQ(state(1, 2), kLocked);
    EXPECT_EQ(state(1, 3), kLocked);
}

TEST_F(LevelSelectionTest, GroundSeriesOpensUpToItsCounterAndMarksTheLevelsBelowIt) {
    // The counter names the newest open level: ids below it are completed, the id equal to it is
    // open without a marker, ids above it are locked. With counter 5, levels 1 to 4 are done, 5 is
    // newest, 6 and 7 are locked.
    struct Case {
        int counter;
        std::vector<ButtonState> expected;  // levels 1 to 7
    };
    const Case cases[] = {
        {1, {kNewest, kLocked, kLocked, kLocked, kLocked, kLocked, kLocked}},
        {5, {kDone, kDone, kDone, kDone, kNewest, kLocked, kLocked}},
        {7, {kDone, kDone, kDone, kDone, kDone, kDone, kNewest}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("counter " + std::to_string(c.counter));
        // Each case starts from an empty store and a fresh scene, so neither a counter nor a
        // marker from the case before can carry over.
        platform::store().deleteAll();
        resetScene();
        PrefsManager::SetLevelMode(0);
        // Counter 1 is left unstored on purpose of the case: the first row thus also covers a
        // player with no saved counter.
        if (c.counter != 1) PrefsManager::SetLevelLocking(c.counter);
        PrefsManager::SetCityModeLevelLocking(40);  // the other series plays no part
        makeScreen({1, 2, 3, 4, 5, 6, 7});
        show();
        EXPECT_TRUE(shown(handler->Levels[0]));
        EXPECT_FALSE(shown(handler->Levels[1]));
        EXPECT_TRUE(shown(handler->careerquit));
        EXPECT_FALSE(shown(handler->parkingquit));
        for (int id = 1; id <= 7; ++id) EXPECT_EQ(state(0, id), c.expected[static_cast<size_t>(id - 1)]) << "level " << id;
    }
}

TEST_F(LevelSelectionTest, WingedSeriesUsesItsOwnCounter) {
    PrefsManager::SetLevelMode(1);
    // The ground counter of 30 would complete all four levels, so the mix of done, newest and
    // locked below can come only from the winged counter of 3.
    PrefsManager::SetLevelLocking(30);
    PrefsManager::SetCityModeLevelLocking(3);
    makeScreen({1, 2, 3, 4});
    show();
    EXPECT_TRUE(shown(handler->Levels[1]));
    EXPECT_TRUE(shown(handler->parkingquit));
    EXPECT_FALSE(shown(handler->careerquit));
    EXPECT_EQ(state(1, 2), kDone);
    EXPECT_EQ(state(1, 3), kNewest);
    EXPECT_EQ(state(1, 4), kLocked);
    EXPECT_EQ(state(0, 1), kLocked) << "the hidden list is not checked";
}

TEST_F(LevelSelectionTest, ChoosingASeriesStoresItAndRefreshesThatSeriesList) {
    // The counters differ so that level 2 tells which one was read: it is newest under the winged
    // counter of 2 and done under the ground counter of 3.
    PrefsManager::SetLevelLocking(3);
    PrefsManager::SetCityModeLevelLocking(2);
    makeScreen({1, 2, 3});
    show();
    ASSERT_EQ(state(1, 2), kNewest);
    const int before = clicks();

    handler->ChallangeMode(0);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_FALSE(shown(handler->Modes));
    EXPECT_EQ(PrefsManager::GetGameMode(), "challange");
    EXPECT_EQ(PrefsManager::GetLevelMode(), 0);
    EXPECT_TRUE(shown(handler->Levels[0]));
    EXPECT_FALSE(shown(handler->Levels[1]));
    EXPECT_TRUE(shown(handler->careerquit));
    EXPECT_FALSE(shown(handler->parkingquit));
    EXPECT_EQ(state(0, 2), kDone);
    EXPECT_EQ(state(0, 3), kNewest);

    // Choosing the series on show again re-runs its checks against the store as it is now.
    PrefsManager::SetLevelLocking(4);
    // Level 3 was the newest at counter 3 and is completed at counter 4. Its marker is switched
    // off by hand first, so the marker seen afterwards must have been set by the second
    // ChallangeMode call.
    buttons[0][3]->transform().child(3)->gameObject().setActive(false);
    handler->ChallangeMode(0);
    EXPECT_EQ(state(0, 3), kDone);

    handler->ModeSelected(1);
    EXPECT_EQ(PrefsManager::GetLevelMode(), 1);
    EXPECT_TRUE(shown(handler->Levels[1]));
    EXPECT_FALSE(shown(handler->Levels[0]));
    EXPECT_TRUE(shown(handler->parkingquit));
}

TEST_F(LevelSelectionTest, AnUnknownSeriesOnlyClicks) {
    makeScreen({1});
    show();
    const int before = clicks();
    // There are two lists, 0 and 1, so 3 matches none. Checking hasKey instead of the getters
    // matters here, since a getter would hide an unwritten key behind its default.
    handler->ChallangeMode(3);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(shown(handler->Modes));
    EXPECT_FALSE(platform::store().hasKey("Mode"));
    EXPECT_FALSE(platform::store().hasKey("selectMode"));
    EXPECT_TRUE(shown(handler->Levels[1]));
}

TEST_F(LevelSelectionTest, ModeLocksOpenAboveTenAndTwentyCompletedLevels) {
    struct Case {
        int counter;
        bool desertLocked, snowLocked;
    };
    // The values sit on both sides of each limit. Counter 11 means levels 1 to 10 are completed,
    // which opens the desert; counter 21 means 20 are completed, which opens the snow as well.
    for (const Case c : {Case{10, true, true}, Case{11, false, true}, Case{20, false, true}, Case{21, false, false}}) {
        SCOPED_TRACE("counter " + std::to_string(c.counter));
        // The store is not emptied between cases; that is enough because both counters are written
        // again in every round.
        resetScene();
        PrefsManager::SetLevelLocking(c.counter);
        PrefsManager::SetCityModeLevelLocking(45);  // only the ground series counts
        makeScreen({1});
        show();
        handler->UnlockModes();
        EXPECT_EQ(handler->Desertmode->transform().child(0)->gameObject().activeSelf(), c.desertLocked);
        EXPECT_EQ(handler->snowmode->transform().child(0)->gameObject().activeSelf(), c.snowLocked);
    }
}

TEST_F(LevelSelectionTest, ACounterPastEveryLevelOpensFortySevenAndIsReportedOnce) {
    PrefsManager::SetLevelMode(0);
    PrefsManager::SetLevelLocking(60);
    // The capture starts before the screen is built, so it covers the first round of checks in
    // show() as well as the second one started by ChallangeMode below.
    testsupport::LogCapture errors;
    makeScreen({1, 45, 46, 47, 48, 60});
    show();
    EXPECT_EQ(state(0, 1), kDone);
    EXPECT_EQ(state(0, 46), kDone);
    // A stored 60 is treated as 47 when the buttons are checked: 46 counts as completed, 47 as the
    // newest, and 48 and 60 stay locked although 60 is the stored number.
    EXPECT_EQ(state(0, 47), kNewest);
    EXPECT_EQ(state(0, 48), kLocked);
    EXPECT_EQ(state(0, 60), kLocked);
    handler->ChallangeMode(0);  // every button checks again
    ASSERT_EQ(errors.size(), 1u) << errors.text();
    EXPECT_TRUE(errors.hasLine({"60", "47"})) << errors.text();
    EXPECT_EQ(PrefsManager::GetLevelLocking(), 60) << "the store keeps what it holds";
}

TEST_F(LevelSelectionTest, CoinLabelFollowsTheStoreAndShowsANegativeCountAsZero) {
    makeScreen({1});
    PrefsManager::SetCoinsValue(350);
    show();
    EXPECT_EQ(handler->coin1->text, "350");
    // The value changes while the screen is already up, so one frame has to be enough for the
    // label to pick it up.
    PrefsManager::SetCoinsValue(1200);
    frame();
    EXPECT_EQ(handler->coin1->text, "1200");
    testsupport::LogCapture errors;
    PrefsManager::SetCoinsValue(-5);
    frame();
    EXPECT_EQ(handler->coin1->text, "0");
}

TEST_F(LevelSelectionTest, MissingScenePartsAreReportedOnceAndChangeNothingElse) {
    testsupport::LogCapture errors;
    GameObject* o = world->createObject("Bare");
    auto* bare = o->addComponent<LevelSelecionHandler>();
    bare->UnlockModes();
    // Called twice and followed by two frames, so both the back button and the coin label are
    // missed repeatedly. The counts of 1 below show that a repeated miss adds no further line.
    bare->ModeSelected(0);
    bare->ModeSelected(0);
    frames(2);
    EXPECT_EQ(PrefsManager::GetLevelMode(), 0);
    EXPECT_TRUE(errors.contains("Levels has no list 0")) << errors.text();
    EXPECT_EQ(errors.count("parkingquit is not set"), 1) << errors.text();
    EXPECT_EQ(errors.count("coin1 is not set"), 1) << errors.text();

    // A level button without its children or a Button still opens as far as it can.
    PrefsManager::SetLevelLocking(2);
    GameObject* b = world->createObject("Level1");
    b->setActive(false);
    b->addComponent<LevelLockingCheck>()->ID = 1;
    // The check runs during activation itself: the log is read right after this line without a
    // frame in between. The ID therefore has to be set while the object is inactive.
    b->setActive(true);
    EXPECT_TRUE(errors.contains("no child 2")) << errors.text();
    EXPECT_TRUE(errors.contains("no Button")) << errors.text();
}

class LevelStartTest : public LevelSelectionTest {
protected:
    void SetUp() override {
        scenes.loadBuildList();
        scenes.setDeterministic(true);
    }
    // Steps at most 120 frames and stops as soon as the named scene is active, so a load that
    // never finishes gives false instead of a hang. If the scene is active already, no frame is
    // run.
    bool runUntilScene(const std::string& name) {
        for (int k = 0; k < 120 && scenes.activeSceneName() != name; ++k) frame();
        return scenes.activeSceneName() == name;
    }
    // Built while the fixture is being constructed, so world must exist before SetUp runs. As a
    // member of the derived class it is also destroyed before the base class parts it refers to.
    platform::SceneManager scenes{*world, CC_TEST_DATA_DIR "/selection"};
};

TEST_F(LevelStartTest, FreeDriveStoresTheModeAndLoadsTheGameBehindTheLoadingPanel) {
    makeScreen({1});
    // The panel starts hidden with the loader on it. FreeMode must show the panel and start the
    // load at once, which is checked before any frame; the scene itself arrives over the following
    // frames.
    GameObject* loading = child(screen, "Loading", false);
    auto* loader = loading->addComponent<platform::SceneLoader>();
    handler->loading = loading;
    show();
    const int before = clicks();
    handler->FreeMode();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_FALSE(shown(handler->Modes));
    EXPECT_EQ(PrefsManager::GetGameMode(), "free");
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_TRUE(loader->isLoading());
    EXPECT_TRUE(runUntilScene("GamePlayOffroad"));
}

TEST_F(LevelStartTest, ThePlainLevelStartStoresTheLevelAndLoadsSceneTwoAtOnce) {
    auto* start = world->createObject("LevelStart")->addComponent<LevelSelectionManager>();
    start->SetLevelValue(7);
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 7);
    // No frame runs between this call and the checks, so the scene change has to be complete when
    // LoadGamePlay returns, unlike the load behind the panel.
    start->LoadGamePlay();
    EXPECT_EQ(scenes.activeSceneIndex(), 2);
    EXPECT_EQ(scenes.activeSceneName(), "GamePlayOffroad");
}

}  // namespace

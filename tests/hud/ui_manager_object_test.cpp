// The gameplay panel manager: the scene start and the objective, the first request that wins,
// the revive ladder, pause and controls, leaving the level, the dialogs sharing one box, the
// shutter flash and what it does when the scene lacks a part.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ad_network_zel.h"
#include "hud/ui_manager_object.h"
#include "level/level_manger.h"
#include "menu/sound_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/time.h"
#include "platform/packages/adsdk/ad_network_service.h"
#include "platform/packages/analytics/analytics.h"
#include "platform/packages/drive/mobile_controls.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"
#include "tests/support/audible_world_fixture.h"
#include "tests/support/log_capture.h"
#include "vehicle/game_controller.h"

namespace {

namespace analytics = platform::analytics;
namespace fs = std::filesystem;
using platform::AudioEvent;
using platform::GameObject;
using testsupport::LogCapture;

// Loads gameplay scenes from the test data and checks which panels show, the time scale, the
// sounds, the stored settings and the analytics log as requests reach the panel manager. Tests
// enter through startLevel, which stores the mode, series and level before loading, or through
// drive, which also dismisses the objective. Delays are checked by stepping to just before and
// just after the moment they end. The chance count and the instance pointers are static, so they
// are shared between scenes.
constexpr const char* kFirstLevelText =
    "Drive Truck to Destination to connect it with oil tanker \n\n Hint: Follow Checkpoints.";
constexpr const char* kFreeText = "Collect more and more coins while practice your driving skills.";
constexpr const char* kStatement = "Bring the tanker to the refinery";

// Gives each test its own scene manager and analytics folder. The panels pointer belongs to the
// loaded scene, so bind has to run again after a reload.
class PanelsTest : public testsupport::AudibleWorldFixture {
protected:
    void SetUp() override {
        platform::ads::AdSettings settings;
        // Tests that look at the banner wait 0.2 s, twice this latency.
        settings.loadLatencySeconds = 0.1;
        platform::ads::AdNetworkService::install(*world, settings, true);
        // The test name and process id keep test processes that run side by side out of each
        // other's logs.
        folder = fs::temp_directory_path() /
                 ("cc_panels_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                  std::to_string(::getpid()));
        fs::remove_all(folder);
        // The name of a parameterized test contains a slash, so more than one directory level may
        // have to be created.
        fs::create_directories(folder);
        // Ends any earlier session first, so that events go to this test's folder.
        analytics::shutdown();
        analytics::initialize(folder);
        scenes.loadBuildList();
        scenes.setDeterministic(true);
        platform::AudioListener::volume = 1.0f;
    }
    void TearDown() override {
        // The banner is static and would otherwise outlive the world that is torn down next.
        AdNetwork_Zel::bannerView.reset();
        AudibleWorldFixture::TearDown();
        // Analytics is shut down before its folder is deleted, so it is not left running on a
        // missing directory.
        analytics::shutdown();
        fs::remove_all(folder);
    }

    // Loads the gameplay scene for a mode, series and level; the level controller sits on an
    // inactive holder, so it is made the instance by hand.
    void startLevel(const std::string& mode, int series, int level) {
        // The preferences have to be stored before the load, because the manager picks up the
        // level and its text while the scene starts.
        PrefsManager::SetGameMode(mode);
        PrefsManager::SetLevelMode(series);
        PrefsManager::SetCurrentLevel(level);
        scenes.loadNow("GamePlayOffroad");
        bind();
    }
    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this method, and
    // the caller carries on.
    void bind() {
        panels = world->findObjectOfType<UIManagerObject>();
        ASSERT_TRUE(panels);
        // The true argument lets the search find a controller on an inactive object.
        LevelManger::instance = world->findObjectOfType<LevelManger>(true);
        // Filled in only when the scene start has not already set it.
        if (!GameController::instance) GameController::instance = world->findObjectOfType<GameController>();
    }
    // A mission level past its objective panel: driving at time scale 1.
    void drive(int level = 3) {
        startLevel("challange", 0, level);
        // One frame is enough here, since these levels have no camera intro before the objective.
        frame();
        ASSERT_TRUE(on("/Panels/Objective"));
        panels->DisableObjectivePanel();
        // Forgets the sounds of the scene start, so later counts cover only the test's own calls.
        // The analytics file is not touched, so its start event remains.
        recording->clearEvents();
    }

    // A wrong path is recorded as a failure together with its name, but null is still returned. on
    // and text cope with that; a test that dereferences the result directly relies on the object
    // existing.
    GameObject* obj(const std::string& path) const {
        GameObject* o = world->find(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    // Looks at the whole parent chain, so an object switched on under a hidden parent counts as
    // off.
    bool on(const std::string& path) const {
        GameObject* o = obj(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) const {
        GameObject* o = obj(path);
        auto* t = o ? o->getComponent<platform::Text>() : nullptr;
        // The placeholder makes a missing text component visible in the failure message instead of
        // passing for an empty text.
        return t ? t->text : "<no text>";
    }
    // The progression events written so far, as "status progression".
    std::vector<std::string> events() const {
        // If the file does not exist, the loop does not run and the list is empty.
        std::ifstream in(folder / analytics::kFileName);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json event = nlohmann::json::parse(line);
            // The two parts are joined without a separator. The space in "start Level 7" belongs
            // to the progression value.
            out.push_back(event.at("status").get<std::string>() + event.at("progression").get<std::string>());
        }
        return out;
    }

    // Built while the fixture is constructed, before SetUp runs, so the base class must already
    // have created the world by then.
    platform::SceneManager scenes{*world, CC_TEST_DATA_DIR "/panels"};
    fs::path folder;
    UIManagerObject* panels = nullptr;
};

// ---------------------------------------------------------------- scene start and objective

struct StartCase {
    int series;
    int level;
    bool intro;
    // Seconds until the objective, read only for cases with an intro; the others are checked after
    // a fixed 0.2 s.
    double objectiveAfter;
    const char* text;
};

class SceneStart : public PanelsTest, public testing::WithParamInterface<StartCase> {};

TEST_P(SceneStart, ObjectiveComesAfterTheIntroOrAtOnceWithTheLevelsText) {
    const StartCase c = GetParam();
    startLevel("challange", c.series, c.level);
    EXPECT_EQ(on("/AnimatedCamera"), c.intro);
    if (c.intro) {
        EXPECT_EQ(obj("/AnimatedCamera")->getComponent<platform::Animator>()->GetInteger("Level"), c.level);
        // Stops at 19.9 s of a 20 s intro, with the game still running at normal speed.
        seconds(c.objectiveAfter - 0.1);
        EXPECT_FALSE(on("/Panels/Objective")) << "too early";
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    }
    // Carries an intro case to 20.1 s and gives the other cases time to show the objective at
    // once.
    seconds(0.2);
    ASSERT_TRUE(on("/Panels/Objective"));
    EXPECT_EQ(text("/Panels/Objective/Text"), c.text);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0);
    EXPECT_TRUE(on("/UiCamera"));
    // The objective does not claim the panel flag, which is why a pause can still open over it.
    EXPECT_FALSE(panels->isAnyPanel);

    panels->DisableObjectivePanel();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    EXPECT_FALSE(on("/Panels/Objective"));
    EXPECT_FALSE(on("/UiCamera"));
    EXPECT_FALSE(on("/AnimatedCamera"));
}

// In series 1, levels 1 and 4 have the intro while 0 and 5, just outside them, do not. In series
// 0, level 1 has its own text and level 2 falls back to the level's statement.
INSTANTIATE_TEST_SUITE_P(Missions, SceneStart,
                         testing::Values(StartCase{1, 1, true, 20, kStatement}, StartCase{1, 4, true, 20, kStatement},
                                         StartCase{1, 5, false, 0.01, kStatement},
                                         StartCase{0, 1, false, 0.01, kFirstLevelText},
                                         StartCase{0, 2, false, 0.01, kStatement},
                                         StartCase{1, 0, false, 0.01, kStatement}),
                         [](const testing::TestParamInfo<StartCase>& i) {
                             return "Series" + std::to_string(i.param.series) + "Level" + std::to_string(i.param.level);
                         });

TEST_F(PanelsTest, FirstLevelTextHasRealLineBreaks) {
    startLevel("challange", 0, 1);
    frame();
    const std::string shown = text("/Panels/Objective/Text");
    // Searches for a backslash followed by the letter n, which would show up on screen as two
    // characters.
    EXPECT_EQ(shown.find("\\n"), std::string::npos);
    EXPECT_NE(shown.find("oil tanker \n\n Hint"), std::string::npos) << shown;
}

TEST_F(PanelsTest, FreeModeShowsItsTextAtOnceAndStaysFrozen) {
    startLevel("free", 1, 2);
    // Checked without stepping a frame, so the text has to be set during the load itself.
    EXPECT_TRUE(on("/Panels/Objective"));
    EXPECT_EQ(text("/Panels/Objective/Text"), kFreeText);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0);
    EXPECT_TRUE(on("/UiCamera"));
    EXPECT_FALSE(on("/AnimatedCamera"));
    // Longer than the 20 s intro, so a late mission objective would have had its turn if it ran on
    // real time.
    seconds(25);
    EXPECT_EQ(text("/Panels/Objective/Text"), kFreeText) << "no mission objective replaces it";
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0);
    panels->DisableObjectivePanel();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    // Repeated with the clock running, because a delay on scaled time could not have elapsed
    // during the frozen wait.
    seconds(25);
    EXPECT_FALSE(on("/Panels/Objective"));
}

TEST_F(PanelsTest, FirstActivationResetsChancesAndReportsTheStart) {
    PrefsManager::SetSound(0.4f);
    // Starts from 0, so the 6 below proves that activation refills the chances.
    UIManagerObject::totalChance = 0;
    startLevel("challange", 0, 7);
    EXPECT_EQ(UIManagerObject::instance.get(), panels);
    EXPECT_EQ(panels->currLevel, 7);
    EXPECT_EQ(text("/Panels/Timer"), "200");
    EXPECT_FLOAT_EQ(platform::AudioListener::volume, 0.4f);
    EXPECT_EQ(UIManagerObject::totalChance, 6);
    EXPECT_EQ(plays("gameplay_music"), 1);
    EXPECT_EQ(events(), std::vector<std::string>{"start Level 7"});
    ASSERT_TRUE(AdNetwork_Zel::bannerView);
    // Gives the banner time to load before its visibility is checked.
    seconds(0.2);
    EXPECT_TRUE(AdNetwork_Zel::bannerView->isShowing());
}

// ---------------------------------------------------------------- end of level

TEST_F(PanelsTest, TwoCompletesGiveOneConfettiOneSoundOnePanel) {
    drive();
    panels->ShowLevelCompleteAfter(2);
    EXPECT_FALSE(on("/DriveCanvas"));
    EXPECT_TRUE(panels->isAnyPanel);
    seconds(0.3);
    // Made 0.3 s after the first request. If it counted, its panel would come at 1.3 s.
    panels->ShowLevelCompleteAfter(1);  // a refinery after the finish zone
    seconds(0.1);
    EXPECT_FALSE(on("/Confetti"));
    seconds(0.15);
    // Now 0.55 s after the first request; the confetti was still off at 0.4 s.
    EXPECT_TRUE(on("/Confetti"));
    EXPECT_TRUE(on("/EnvOffRoad0"));
    EXPECT_FALSE(on("/EnvOffRoad1"));
    seconds(1.3);
    // This is 1.85 s after the first request, and the next check at 2.05 s lies just past its 2 s
    // delay.
    EXPECT_FALSE(on("/Panels/Complete")) << "the second request's 1 s does not count";
    seconds(0.2);
    EXPECT_TRUE(on("/Panels/Complete"));
    EXPECT_TRUE(on("/UiCamera"));
    EXPECT_EQ(plays("level_complete"), 1);
    EXPECT_EQ(events(), (std::vector<std::string>{"start Level 3", "complete Level 3"}));

    panels->HideLevelComplete();
    EXPECT_FALSE(on("/Panels/Complete"));
    EXPECT_TRUE(panels->isAnyPanel) << "no later request is honoured";
    // The flag stays set after the complete panel is hidden, so a pause is refused as well.
    panels->ShowPauseMenu();
    EXPECT_FALSE(on("/Panels/Pause"));
}

TEST_F(PanelsTest, AFailDuringThePendingCompleteIsIgnored) {
    drive();
    panels->ShowLevelCompleteAfter(2);
    seconds(1);
    panels->ShowLevelFailAfter(1, "crash");
    // A refused fail costs no chance; an accepted one would have taken the count to 5.
    EXPECT_EQ(UIManagerObject::totalChance, 6);
    seconds(1.1);
    EXPECT_FALSE(on("/Panels/FreeRevive"));
    EXPECT_TRUE(on("/Panels/Complete"));
}

TEST_F(PanelsTest, ACompleteAfterAFailRequestIsIgnored) {
    drive();
    panels->ShowLevelFailAfter(1, "water");
    panels->ShowLevelCompleteAfter(2);
    panels->ShowTimeUpAfter(2, "time");
    // Longer than any of the requested delays, so a dropped request that was still pending would
    // have shown itself.
    seconds(3);
    EXPECT_TRUE(on("/Panels/FreeRevive"));
    EXPECT_FALSE(on("/Confetti"));
    EXPECT_FALSE(on("/Panels/Complete"));
    EXPECT_FALSE(on("/Panels/TimeUp"));
    EXPECT_EQ(plays("level_complete"), 0);
}

TEST_F(PanelsTest, TimeUpComesAfterItsDelayAndResumes) {
    drive();
    LogCapture infos{LogCapture::Keep::Info};
    panels->ShowTimeUpAfter(2, "Time is up");
    EXPECT_FALSE(on("/UiCamera"));
    seconds(1.9);
    EXPECT_FALSE(on("/Panels/TimeUp"));
    seconds(0.2);
    EXPECT_TRUE(on("/Panels/TimeUp"));
    EXPECT_TRUE(on("/UiCamera"));
    // The log line has a delay of its own after the panel: absent at 2.1 s, written by 2.4 s.
    EXPECT_EQ(infos.count("zero scale"), 0);
    seconds(0.3);
    EXPECT_EQ(infos.count("zero scale"), 1);
    panels->HideTimeUp();
    EXPECT_FALSE(on("/Panels/TimeUp"));
    EXPECT_FALSE(on("/UiCamera"));
    // Hiding this panel releases the flag, unlike hiding the complete panel, so the game can
    // accept requests again.
    EXPECT_FALSE(panels->isAnyPanel);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
}

// ---------------------------------------------------------------- the revive ladder

// What the free-revive panel and the respawn do between fails: the typewriter hides the panel,
// the respawn spends a chance while one is left and resumes.
void freeRespawn(UIManagerObject& panels, GameObject& freeRevive) {
    freeRevive.setActive(false);
    // Stops at 0, so a respawn without chances cannot make the count negative.
    if (UIManagerObject::totalChance > 0) --UIManagerObject::totalChance;
    panels.HideLevelFail();
}

TEST_F(PanelsTest, ThreeFreeRevivesThenOneVideoOfferThenTheFailPanel) {
    drive(4);
    GameObject* freeRevive = obj("/Panels/FreeRevive");
    // Each round costs two chances, one for the request and one for the respawn: 6 to 5 to 4, then
    // 3 and 2, then 1 and 0.
    const int chancesAfterRequest[] = {5, 3, 1};
    for (int k = 0; k < 3; ++k) {
        panels->ShowLevelFailAfter(2, "water");
        EXPECT_EQ(UIManagerObject::totalChance, chancesAfterRequest[k]) << "fail " << k;
        EXPECT_TRUE(on("/UiCamera"));
        // The request asks for 2 s, yet the panel is absent at 0.9 s and present at 1.1 s. The
        // camera is already on before that.
        seconds(0.9);
        EXPECT_FALSE(freeRevive->activeSelf()) << "fail " << k;
        seconds(0.2);
        EXPECT_TRUE(freeRevive->activeSelf()) << "fail " << k;
        EXPECT_FALSE(on("/Panels/Review"));
        freeRespawn(*panels, *freeRevive);
        EXPECT_FALSE(panels->isAnyPanel);
        EXPECT_FALSE(on("/UiCamera"));
    }
    EXPECT_EQ(UIManagerObject::totalChance, 0);

    // With no chances left the video offer appears at once, without the one second wait.
    panels->ShowLevelFailAfter(2, "water");
    EXPECT_TRUE(on("/Panels/Review"));
    EXPECT_TRUE(panels->isSingleRevive);
    EXPECT_TRUE(panels->isAnyPanel);
    EXPECT_TRUE(on("/UiCamera"));
    // Outlasts both the requested 2 s and the usual one second, so no other panel may follow the
    // offer.
    seconds(2);
    EXPECT_FALSE(freeRevive->activeSelf());
    EXPECT_FALSE(on("/Panels/Fail"));

    // The video was watched: the respawn resumes and closes the offer.
    panels->HideLevelFail();
    obj("/Panels/Review")->setActive(false);
    LogCapture infos{LogCapture::Keep::Info};
    // isSingleRevive is still set from the offer, so this fail goes straight to the final panel.
    panels->ShowLevelFailAfter(2, "water");
    EXPECT_TRUE(on("/Panels/Fail"));
    EXPECT_FALSE(on("/Panels/Review"));
    EXPECT_TRUE(on("/UiCamera"));
    // Only the final fail is reported; the three free revives and the video offer wrote no event.
    EXPECT_EQ(events(), (std::vector<std::string>{"start Level 4", "fail Level 4"}));
    seconds(0.35);
    EXPECT_EQ(infos.count("zero scale"), 1);
}

class FreeReviveDelay : public PanelsTest, public testing::WithParamInterface<float> {};

TEST_P(FreeReviveDelay, FreeReviveAlwaysComesAfterOneSecond) {
    drive();
    panels->ShowLevelFailAfter(GetParam(), "fell");
    // Samples at 0.95 and 1.05 s whatever delay was passed in, so 0 does not show the panel early
    // and 2 does not hold it back.
    seconds(0.95);
    EXPECT_FALSE(on("/Panels/FreeRevive"));
    seconds(0.1);
    EXPECT_TRUE(on("/Panels/FreeRevive"));
}

INSTANTIATE_TEST_SUITE_P(Delays, FreeReviveDelay, testing::Values(0.0f, 1.5f, 2.0f),
                         [](const testing::TestParamInfo<float>& i) {
                             // A test name may not contain a decimal point, so 1.5 becomes
                             // Tenths15.
                             return "Tenths" + std::to_string(static_cast<int>(i.param * 10));
                         });

TEST_F(PanelsTest, ResetHidesTheFailPanelButKeepsThePanelState) {
    drive();
    // Called directly, which skips the request, its delay and the chances.
    panels->LevelFail();
    EXPECT_TRUE(on("/Panels/Fail"));
    platform::Time::setTimeScale(0);
    panels->Reset();
    EXPECT_FALSE(on("/Panels/Fail"));
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    // Reset hides the panel and restores the time scale but leaves the camera on, unlike
    // HideLevelFail.
    EXPECT_TRUE(on("/UiCamera"));
}

// ---------------------------------------------------------------- pause and controls

TEST_F(PanelsTest, PauseMutesFreezesAndResumeRestoresTheStoredSound) {
    drive();
    PrefsManager::SetSound(0.7f);
    // Stored before the pause, because opening the menu sets its three marks from this value.
    PrefsManager::SetControlls(1);
    platform::AudioListener::volume = 0.2f;  // whatever was in effect is not what comes back
    LogCapture infos{LogCapture::Keep::Info};
    panels->ShowPauseMenu();
    EXPECT_TRUE(on("/Panels/Pause"));
    EXPECT_TRUE(on("/UiCamera"));
    EXPECT_FLOAT_EQ(platform::AudioListener::volume, 0);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0);
    EXPECT_EQ(plays("click"), 1);
    EXPECT_FALSE(on("/Panels/Pause/Arrow"));
    EXPECT_TRUE(on("/Panels/Pause/Steering"));
    EXPECT_FALSE(on("/Panels/Pause/Tilt"));
    // The panel flag set by the first pause turns this call away before it can play another click.
    panels->ShowPauseMenu();
    EXPECT_EQ(plays("click"), 1) << "a second pause is dropped";
    seconds(5);
    EXPECT_EQ(infos.count("zero scale"), 0) << "the frozen clock holds the delayed call";

    panels->HidePauseMenu();
    EXPECT_FALSE(on("/Panels/Pause"));
    EXPECT_FALSE(on("/UiCamera"));
    EXPECT_FALSE(panels->isAnyPanel);
    EXPECT_FLOAT_EQ(platform::AudioListener::volume, 0.7f);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    // The delayed call uses scaled time, so its wait begins to pass only after the resume: nothing
    // by 0.25 s, the line by 0.35 s.
    seconds(0.25);
    EXPECT_EQ(infos.count("zero scale"), 0);
    seconds(0.1);
    EXPECT_EQ(infos.count("zero scale"), 1);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1) << "it only writes the line";
    // The second click comes from closing the menu.
    EXPECT_EQ(plays("click"), 2);
}

TEST_F(PanelsTest, PauseIsPossibleOverTheObjective) {
    startLevel("challange", 0, 2);
    frame();
    panels->ShowPauseMenu();
    // Accepted because the objective leaves isAnyPanel false, and the objective stays on
    // underneath.
    EXPECT_TRUE(on("/Panels/Pause"));
    EXPECT_TRUE(on("/Panels/Objective"));
}

struct ControlsCase {
    int value;
    bool arrow, steering, tilt;  // all three start on
    int scheme;                  // the controls start on scheme 1
};

class Controls : public PanelsTest, public testing::WithParamInterface<ControlsCase> {};

TEST_P(Controls, MarksStoreAndScheme) {
    const ControlsCase c = GetParam();
    drive();
    // All marks start on, so a value without a mark of its own shows that it leaves the three
    // alone.
    for (const char* mark : {"Arrow", "Steering", "Tilt"}) obj(std::string("/Panels/Pause/") + mark)->setActive(true);
    auto* controls = obj("/DriveCanvas")->getComponent<platform::MobileControls>();
    // Scheme 1 is the starting point, so an unchanged scheme can be recognised for the values 7
    // and -1.
    controls->controlScheme = 1;
    panels->SetControlls(c.value);
    EXPECT_EQ(obj("/Panels/Pause/Arrow")->activeSelf(), c.arrow);
    EXPECT_EQ(obj("/Panels/Pause/Steering")->activeSelf(), c.steering);
    EXPECT_EQ(obj("/Panels/Pause/Tilt")->activeSelf(), c.tilt);
    // The value is stored as given, even when no scheme changes for it: 7 is stored as 7.
    EXPECT_EQ(PrefsManager::GetControlls(), c.value);
    EXPECT_EQ(controls->controlScheme, c.scheme);
}

// Values 0 to 2 select one mark and one scheme, and 3 selects a scheme without touching the marks.
// 7 and -1 change neither.
INSTANTIATE_TEST_SUITE_P(Schemes, Controls,
                         testing::Values(ControlsCase{0, true, false, false, 0}, ControlsCase{1, false, true, false, 1},
                                         ControlsCase{2, false, false, true, 2}, ControlsCase{3, true, true, true, 3},
                                         ControlsCase{7, true, true, true, 1}, ControlsCase{-1, true, true, true, 1}),
                         [](const testing::TestParamInfo<ControlsCase>& i) {
                             // A minus sign is not allowed in a test name, so -1 becomes Minus1.
                             return i.param.value < 0 ? "Minus" + std::to_string(-i.param.value)
                                                      : "Value" + std::to_string(i.param.value);
                         });

// ---------------------------------------------------------------- leaving the level

struct LeaveCase {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*op)(UIManagerObject&);
    const char* scene;
    bool bannerHidden;
};

class Leave : public PanelsTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(Leave, LoadsThroughTheLoadingScreen) {
    const LeaveCase c = GetParam();
    drive();
    seconds(0.2);
    ASSERT_TRUE(AdNetwork_Zel::bannerView && AdNetwork_Zel::bannerView->isShowing());
    // Leaving starts from a paused game, so the time scale of 1 below must be set by the operation
    // under test.
    panels->ShowPauseMenu();
    // Drops the click of the pause, leaving just the one from the button.
    recording->clearEvents();
    // Tests false once its object is destroyed, which tells the loop below that the old scene has
    // gone.
    platform::Ref<UIManagerObject> old = panels;
    c.op(*panels);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    EXPECT_TRUE(on("/Panels/Loading"));
    EXPECT_EQ(plays("click"), 1);
    // The ways to the menu hide the banner, while a replay keeps it showing.
    EXPECT_EQ(AdNetwork_Zel::bannerView->isHidden(), c.bannerHidden);
    // Ends as soon as the old manager is gone and gives up after 30 frames, so a load that does
    // not happen fails instead of hanging.
    for (int k = 0; k < 30 && old; ++k) frame();
    EXPECT_FALSE(old) << "the scene was not replaced";
    EXPECT_EQ(scenes.activeSceneName(), c.scene);
    if (std::string(c.scene) == "GamePlayOffroad") {
        // The old panels pointer belongs to the destroyed scene and must be replaced before it is
        // used again.
        bind();
        EXPECT_FALSE(panels->isAnyPanel);
        // The replay adds a second start to the same file, with no fail or complete between them.
        EXPECT_EQ(events(), (std::vector<std::string>{"start Level 3", "start Level 3"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, Leave,
                         testing::Values(LeaveCase{"Home", [](UIManagerObject& p) { p.RedirectHome(); }, "MenuScene", true},
                                         LeaveCase{"ToHome", [](UIManagerObject& p) { p.RedirectToHome(); }, "MenuScene", true},
                                         LeaveCase{"Replay", [](UIManagerObject& p) { p.ReplayButtonEvent(); }, "GamePlayOffroad",
                                                   false}),
                         [](const testing::TestParamInfo<LeaveCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- dialogs

TEST_F(PanelsTest, CheckpointPraiseIsOneOfTheThreeAndGoesAfterOneAndAHalfSeconds) {
    drive();
    const std::set<std::string> praise(panels->AllCheckpointDialog.begin(), panels->AllCheckpointDialog.end());
    // A set drops duplicates, so a size of three means three different texts.
    ASSERT_EQ(praise.size(), 3u);
    std::set<std::string> seen;
    // With even, independent picks, 30 rounds miss one of the three texts with a chance of about
    // 0.0016 percent.
    for (int k = 0; k < 30; ++k) {
        panels->ShowCheckpointDialog();
        EXPECT_TRUE(on("/Panels/Dialog"));
        seen.insert(text("/Panels/Dialog/Text"));
        // Each round looks at 1.45 and 1.55 s, and the dialog has gone before the next one is
        // shown.
        seconds(1.45);
        EXPECT_TRUE(on("/Panels/Dialog"));
        seconds(0.1);
        EXPECT_FALSE(on("/Panels/Dialog"));
    }
    EXPECT_EQ(seen, praise) << "every praise comes up, nothing else";
}

TEST_F(PanelsTest, ACustomDialogIsCutShortByThePendingCheckpointHide) {
    drive();
    panels->ShowCheckpointDialog();
    seconds(1);
    // Shown at 1 s, so its own hide is due at 11 s, while the checkpoint's hide is still due at
    // 1.5 s.
    panels->ShowCustomDialog("Bridge ahead", 10);
    EXPECT_EQ(text("/Panels/Dialog/Text"), "Bridge ahead");
    seconds(0.45);
    EXPECT_TRUE(on("/Panels/Dialog"));
    seconds(0.1);
    EXPECT_FALSE(on("/Panels/Dialog")) << "the checkpoint dialog's hide is never cancelled";
    seconds(9);
    // Comes up at 10.55 s. The older 10 s hide fires at 11 s, before the check at 11.05 s, so this
    // text does not last its 3 s.
    panels->ShowCustomDialog("Turn left", 3);
    seconds(0.5);
    EXPECT_FALSE(on("/Panels/Dialog")) << "and the custom dialog's own hide fires 10 s after it came up";
}

TEST_F(PanelsTest, TheLandslidePictureStaysItsOwnThreeSeconds) {
    drive();
    panels->ShowCheckpointDialog();
    seconds(1);
    panels->ShowDialogAnim("Landslide ahead, slow down", true, 3);
    EXPECT_EQ(text("/Panels/Dialog/Text"), "Landslide ahead, slow down");
    EXPECT_TRUE(on("/Panels/Landslide"));
    // At 1.55 s the checkpoint's hide has closed the shared box but not the picture, which has a
    // hide of its own.
    seconds(0.55);
    EXPECT_FALSE(on("/Panels/Dialog"));
    EXPECT_TRUE(on("/Panels/Landslide"));
    // The picture came up at 1 s for 3 s, so it is still there at 3.95 s and gone at 4.05 s.
    seconds(2.4);
    EXPECT_TRUE(on("/Panels/Landslide"));
    seconds(0.1);
    EXPECT_FALSE(on("/Panels/Landslide"));

    // With the flag false the text appears alone and the picture stays hidden.
    panels->ShowDialogAnim("Rocks", false, 1);
    EXPECT_TRUE(on("/Panels/Dialog"));
    EXPECT_FALSE(on("/Panels/Landslide"));
}

TEST_F(PanelsTest, AnEmptyPraiseListShowsNothingAndSaysSoOnce) {
    drive();
    panels->AllCheckpointDialog.clear();
    LogCapture errors;
    panels->ShowCheckpointDialog();
    // A second call shows that the message is not repeated.
    panels->ShowCheckpointDialog();
    EXPECT_FALSE(on("/Panels/Dialog"));
    EXPECT_EQ(errors.count("AllCheckpointDialog"), 1) << errors.text();
}

// ---------------------------------------------------------------- shutter, sounds, continue

struct ShutterCase {
    float timeScale;
    // At a scale of 0.15 the scaled 0.1 and 0.3 s stretch to about 0.67 and 2 real seconds.
    double flashOn, flashOff;  // real seconds
};

class Shutter : public PanelsTest, public testing::WithParamInterface<ShutterCase> {};

TEST_P(Shutter, SoundAtOnceThenAFlashOnScaledTime) {
    const ShutterCase c = GetParam();
    drive();
    platform::Time::setTimeScale(c.timeScale);
    panels->PlayCameraShutter();
    EXPECT_EQ(plays("camera_shutter"), 1);
    // The checks sit 0.03 s either side of each change. At full speed that means off at 0.07, on
    // at 0.13 and 0.27, and off at 0.33 s.
    seconds(c.flashOn - 0.03);
    EXPECT_FALSE(on("/Panels/Shutter"));
    seconds(0.06);
    EXPECT_TRUE(on("/Panels/Shutter"));
    seconds(c.flashOff - c.flashOn - 0.06);
    EXPECT_TRUE(on("/Panels/Shutter"));
    seconds(0.06);
    EXPECT_FALSE(on("/Panels/Shutter"));
}

INSTANTIATE_TEST_SUITE_P(Scales, Shutter,
                         testing::Values(ShutterCase{1, 0.1, 0.3}, ShutterCase{0.15f, 0.1 / 0.15, 0.3 / 0.15}),
                         [](const testing::TestParamInfo<ShutterCase>& i) {
                             return i.param.timeScale == 1 ? std::string("FullSpeed") : std::string("SlowMotion");
                         });

TEST_F(PanelsTest, HornContinueAndCoinsDoWhatTheySay) {
    drive();
    panels->PlayHornSound();
    EXPECT_EQ(plays("horn"), 1);
    panels->ShowContinue();
    EXPECT_TRUE(on("/Panels/Continue"));
    panels->HideContinue();
    EXPECT_FALSE(on("/Panels/Continue"));
    const std::string timer = text("/Panels/Timer");
    panels->UpdateCoinValue(250);
    // A new coin value leaves the timer text as it was.
    EXPECT_EQ(text("/Panels/Timer"), timer);
    // Showing and hiding the continue panel leaves the flag clear, so other requests are still
    // accepted.
    EXPECT_FALSE(panels->isAnyPanel);
}

// ---------------------------------------------------------------- a scene missing parts

TEST_F(PanelsTest, WithoutAFlightSwitcherShowIsQuietAndHideSaysSoOnce) {
    drive();
    // Cleared by hand after the scene has started, to act as a scene without this part.
    GameController::instance = nullptr;
    LogCapture errors;
    panels->ShowUi();
    EXPECT_TRUE(on("/UiCamera"));
    EXPECT_TRUE(errors.empty()) << errors.text();
    panels->HideUi();
    panels->HideUi();
    // The camera is switched off although the flight switcher is absent, and two calls give one
    // message.
    EXPECT_FALSE(on("/UiCamera"));
    EXPECT_EQ(errors.count("GameController"), 1) << errors.text();
}

TEST_F(PanelsTest, WithoutALevelControllerTheCompleteStillComesAndItIsSaidOnce) {
    drive();
    LevelManger::instance = nullptr;
    LogCapture errors;
    panels->ShowLevelCompleteAfter(1);
    // With a level controller the same request hides this canvas at once; without one it stays on.
    EXPECT_TRUE(on("/DriveCanvas"));
    seconds(1.1);
    EXPECT_TRUE(on("/Confetti"));
    // The confetti and the panel do not depend on the level controller.
    EXPECT_TRUE(on("/Panels/Complete"));
    EXPECT_EQ(errors.count("LevelManger"), 1) << errors.text();
}

TEST_F(PanelsTest, MissingPanelsAreReportedByFieldAndNothingBreaks) {
    drive();
    panels->levelFailMenu = nullptr;
    panels->Loading = nullptr;
    LogCapture errors;
    panels->LevelFail();
    panels->HideLevelFail();
    panels->RedirectHome();
    frames(3);
    // LevelFail and HideLevelFail both meet the missing menu, yet the field is named once.
    EXPECT_EQ(errors.count("levelFailMenu"), 1) << errors.text();
    EXPECT_TRUE(errors.contains("MenuScene")) << errors.text();
    // The redirect reports the menu scene by name, and the gameplay scene stays active.
    EXPECT_EQ(scenes.activeSceneName(), "GamePlayOffroad");
}

}  // namespace

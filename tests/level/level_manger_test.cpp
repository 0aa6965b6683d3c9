// The level controller: which content group and environment a run shows, where the vehicle
// starts, the free-drive extras, coins, respawns, station holds and the hookup's end, and how it
// copes with a scene that lacks what the stored values ask for.

#include <gtest/gtest.h>

#include <ostream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/data.h"
#include "ads/rewarded_ads_controller.h"
#include "hud/ui_manager_object.h"
#include "level/checkpoint.h"
#include "level/checkpoint_controller.h"
#include "level/level_manger.h"
#include "level/level_properties.h"
#include "level/time_controller.h"
#include "level/trigger_object.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/type_builder.h"
#include "platform/core/type_registry.h"
#include "platform/packages/minimap/minimap.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_support.h"
#include "vehicle/chase_camera_config.h"

namespace {

using platform::GameObject;
using platform::Quat;
using platform::Rigidbody;
using platform::Transform;
using platform::Vec3;
using testsupport::LogCapture;
using testsupport::near;

// Sits on the vehicle templates and notes what the router's trailer flag was when the vehicle's
// own first activation ran.
class TrailerFlagProbe : public platform::Component {
public:
    // The probe describes no fields, as its one value is written at run time and read by the test.
    static void describe(platform::TypeBuilder<TrailerFlagProbe>&) {}
    // Turns the flag into 0 or 1, so that -1 still tells a probe that has not started, or has no
    // router beside it, from one that saw false.
    void start() override {
        if (auto* router = getComponent<TriggerObject>()) seenAtStart = router->isTrailer ? 1 : 0;
    }
    int seenAtStart = -1;
};

// The registry outlives a single test while the fixture is constructed again for each, so the type
// is looked up first and registered once.
void registerProbeOnce() {
    platform::TypeRegistry& r = platform::registry();
    if (!r.find("TrailerFlagProbe")) r.component<TrailerFlagProbe>("TrailerFlagProbe");
}

// Builds a small gameplay scene by hand. A test first stores its choice with mission() or
// freeDrive(), then calls build(), which runs the controller's set-up, and calls frame() if it
// also needs what happens on the first activation. The accessors below read the spawned vehicle
// and not its template.
class LevelMangerTest : public testsupport::GameWorldFixture {
protected:
    // What a test can vary about the scene. The defaults give three groups, enough for one with a
    // trailer, one without, and one with a different environment.
    struct Scene {
        int groups = 3;
        int vehicles = 2;
        bool vehicleTrailer = true;  // the templates' own TriggerObject.isTrailer
    };

    LevelMangerTest() {
        registerProbeOnce();
        platform::PhysicsWorld::install(*world);
        // These statics survive from one test to the next, so each test starts by setting them to
        // known values.
        LevelManger::instance = nullptr;
        UIManagerObject::instance = nullptr;
        UIManagerObject::totalChance = 6;
        RewardedAdsController::Instance = nullptr;
        Data::AdType = 0;
        TimeController::isTimeOver = false;
        TimeController::isGamePaused = false;

        platform::AnimatorControllerData lidData;
        // The lid needs both parameters to exist, since the station tests read Open and Close back
        // through GetBool().
        lidData.parameters = {{.name = "Open"}, {.name = "Close"}};
        lidData.states = {{.name = "Shut"}};
        lidController = std::make_unique<platform::AnimatorController>(lidData);
    }

    // Clears the static references before the base fixture tears down, so they do not carry over
    // into the next test.
    void TearDown() override {
        LevelManger::instance = nullptr;
        UIManagerObject::instance = nullptr;
        RewardedAdsController::Instance = nullptr;
        GameWorldFixture::TearDown();
    }

    // The level is the stored number, which counts from 1, while content groups count from 0:
    // mission(2) plays group 1. The vehicle is an index from 0 into Players.
    static void mission(int level, int series = 0, int vehicle = 0) {
        PrefsManager::SetGameMode("challange");
        PrefsManager::SetCurrentLevel(level);
        PrefsManager::SetLevelMode(series);
        PrefsManager::SetSelectedPlayerValue(vehicle);
    }
    // Sets no level or series, so a free run has to work whatever values those have.
    static void freeDrive(int vehicle = 0) {
        PrefsManager::SetGameMode("free");
        PrefsManager::SetSelectedPlayerValue(vehicle);
    }

    // Makes an object outside the scene. One without a parent is noted in roots and enters the
    // scene when build() attaches them; one with a parent comes along with it. An object made
    // after build() stays detached unless the test attaches it, which is enough for a marker whose
    // transform is just read.
    GameObject* object(const char* name, bool active = true, Transform* parent = nullptr) {
        GameObject* o = world->createDetached(name, parent);
        o->setActive(active);
        if (!parent) roots.push_back(o);
        return o;
    }

    // Group i's start marker stands at (10 i, 0, 5), turned 10 i degrees.
    static Vec3 markerPosition(int group) { return {10.0f * group, 0, 5}; }
    static Quat markerRotation(int group) { return Quat::euler(0, 10.0f * group, 0); }

    // The template is not added to roots, so it stays outside the scene and the vehicle in play is
    // the one the controller makes from it. Its parts are children, and the router's references to
    // them are set on the template.
    GameObject* vehicleTemplate(int index, bool trailer) {
        GameObject* truck = world->createDetached("Truck" + std::to_string(index));
        auto* body = truck->addComponent<Rigidbody>();
        // Without gravity the truck stays where it was put, so poses can be compared exactly after
        // frames have run.
        body->useGravity = false;
        auto* router = truck->addComponent<TriggerObject>();
        router->isTrailer = trailer;
        truck->addComponent<ChaseCameraConfig>();
        truck->addComponent<TrailerFlagProbe>();

        GameObject* trailerObject = world->createDetached("Trailer", &truck->transform());
        trailerObject->addComponent<Rigidbody>()->useGravity = false;
        GameObject* second = world->createDetached("SecondTrailer", &truck->transform());
        // Starts hidden, so a visible second trailer can only come from the hookup's end.
        second->setActive(false);
        GameObject* lid = world->createDetached("Lid", &truck->transform());
        auto* lidAnimator = lid->addComponent<platform::Animator>();
        lidAnimator->controller = lidController.get();
        // Starts disabled, so the tests can tell whether a station hold switched the lid on.
        lidAnimator->setEnabled(false);
        GameObject* arrow = world->createDetached("Arrow", &truck->transform());

        router->trailerBody = trailerObject;
        router->secondTrailer = second;
        router->truckKnob = lid;
        router->arrow = arrow;
        return truck;
    }

    // Builds the gameplay scene from `s` and the stored values; the controller's set-up runs.
    LevelManger* build() { return build(Scene{}); }
    // Everything is assembled detached, and attachToScene() at the end brings it to life in one
    // go. The edit callback runs just before that, so it can break or change the wiring that the
    // controller is about to read. After the return selectPlayer is already set, but what belongs
    // to the first frame has not happened yet.
    LevelManger* build(const Scene& s, const std::function<void(LevelManger&)>& edit = nullptr) {
        GameObject* holder = object("Level");
        // A pose that no marker shares, so a vehicle standing on it shows that the controller fell
        // back to its own pose.
        holder->transform().setPositionAndRotation({-50, 0, -50}, Quat::euler(0, 33, 0));
        auto* countdown = holder->addComponent<TimeController>();
        // Starts disabled: a mission must leave it so and free drive must enable it. The 90 is the
        // length that a free run counts down from.
        countdown->setEnabled(false);
        countdown->timeForFreeCoin = 90;
        holder->addComponent<platform::AudioSource>()->playOnAwake = false;
        auto* level = holder->addComponent<LevelManger>();

        // The names Truck0, Truck1 and so on carry the index, and the tests use them to see which
        // template was picked.
        for (int v = 0; v < s.vehicles; ++v) level->Players.push_back(vehicleTemplate(v, s.vehicleTrailer));
        for (int g = 0; g < s.groups; ++g) {
            GameObject* group = object(("Group" + std::to_string(g)).c_str(), false);
            auto* props = group->addComponent<LevelProperties>();
            props->isTrailor = g != 1;  // the second level starts without its trailer
            // Group 2 asks for Env3, shown as the third entry of EnvOffRoad, and the other groups
            // for the first.
            props->CurrentLevelEnv = g == 2 ? Enviroment::Env3 : Enviroment::Env1;
            GameObject* marker = object("Start", true, &group->transform());
            marker->transform().setPositionAndRotation(markerPosition(g), markerRotation(g));
            props->playerposition = marker;
            level->AllLevelContent.push_back(group);
        }
        GameObject* freeGroup = object("FreeMode", false);
        freeGroup->addComponent<LevelProperties>();
        level->freemode = freeGroup;
        GameObject* freeMarker = object("FreeStart");
        // Away from all group markers and turned 270 degrees, so a free run that used a mission's
        // marker would show.
        freeMarker->transform().setPositionAndRotation({100, 2, -30}, Quat::euler(0, 270, 0));
        level->carPositionFreeMode = freeMarker;
        // All four start hidden, so the one that ends up shown was switched on by the controller.
        for (int e = 0; e < 4; ++e) level->EnvOffRoad.push_back(object(("Env" + std::to_string(e)).c_str(), false));

        GameObject* coins = object("Coins");
        for (int c = 0; c < 3; ++c) object("Coin", true, &coins->transform());
        level->AllCoins = coins;
        level->driveCanvas = object("DriveCanvas");
        level->driveCamera = object("DriveCamera");
        // The flag is read here, so a test must change flyButtonStartsActive before it calls
        // build().
        level->flybutton = object("FlyButton", flyButtonStartsActive);
        level->flyendButton = object("FlyEndButton", false);
        level->FreeModeTimer = object("FreeModeTimer", false);
        level->hornButton = object("Horn");
        GameObject* label = object("RespawnLabel");
        label->addComponent<platform::Text>();
        level->textRespawn = label;
        level->map = object("Minimap")->addComponent<platform::Minimap>();

        GameObject* route = object("Route");
        checkpoints = route->addComponent<CheckpointController>();
        for (int c = 0; c < 4; ++c) {
            GameObject* cp = object("Checkpoint", true, &route->transform());
            // The checkpoints stand at z = 40, 80, 120 and 160 and are turned 0, 15, 30 and 45
            // degrees. Place and direction differ for each, so a respawn on the wrong entry fails
            // both checks.
            cp->transform().setPositionAndRotation({0, 0, 40.0f * (c + 1)}, Quat::euler(0, 15.0f * c, 0));
            checkpoints->CheckpointsList.push_back(cp->addComponent<Checkpoint>());
        }

        // The panel manager stays asleep: these tests look at what the controller does to it.
        GameObject* panels = object("Panels", false);
        ui = panels->addComponent<UIManagerObject>();
        ui->ReviewPanel = object("ReviewPanel");
        // Set by hand because the panel object is inactive. The review panel is a separate active
        // object, so a respawn that hides it can be seen.
        UIManagerObject::instance = ui;

        if (edit) edit(*level);
        // The controller's set-up runs in here, so the stored values and all references must be in
        // place by now.
        world->attachToScene(roots);
        return level;
    }

    // Null when no vehicle was spawned. The accessors below follow the result without a check, so
    // they need a level with a vehicle.
    TriggerObject* routerOf(const LevelManger& level) const {
        return level.selectPlayer ? level.selectPlayer->getComponent<TriggerObject>() : nullptr;
    }
    Transform& vehicle(const LevelManger& level) const { return level.selectPlayer->transform(); }
    Rigidbody* trailerBody(const LevelManger& level) const {
        return routerOf(level)->trailerBody->getComponent<Rigidbody>();
    }
    platform::Animator* lid(const LevelManger& level) const {
        return routerOf(level)->truckKnob->getComponent<platform::Animator>();
    }
    std::string respawnLabel(const LevelManger& level) const {
        return level.textRespawn->getComponent<platform::Text>()->text;
    }
    // One flag per environment in list order, so a single comparison shows both that the right one
    // is on and that the rest are off.
    std::vector<bool> environments(const LevelManger& level) const {
        std::vector<bool> shown;
        for (const auto& e : level.EnvOffRoad) shown.push_back(e->activeSelf());
        return shown;
    }

    bool flyButtonStartsActive = true;
    std::unique_ptr<platform::AnimatorController> lidController;
    // The parentless objects made so far, kept until build() attaches them together.
    std::vector<GameObject*> roots;
    CheckpointController* checkpoints = nullptr;
    UIManagerObject* ui = nullptr;
};

// ---------------------------------------------------------------- which level plays

struct LevelChoice {
    // Level number as stored, counted from 1.
    int stored;
    // Index of the group expected to play, counted from 0.
    int group;
    bool complains;  // a line about the stored level
};
void PrintTo(const LevelChoice& c, std::ostream* os) { *os << "level " << c.stored; }

class LevelChoiceTest : public LevelMangerTest, public testing::WithParamInterface<LevelChoice> {};

TEST_P(LevelChoiceTest, StoredLevelPicksItsContentGroupAndStartMarker) {
    const LevelChoice c = GetParam();
    mission(c.stored);
    LogCapture errors;
    // With 46 groups, numbers 1 to 46 map to group number - 1. Numbers above that, such as 47 and
    // 120, play group 0 without a message, while 0 and -3 play group 0 and are logged.
    LevelManger* level = build({.groups = 46});

    EXPECT_EQ(level->currentLevel, c.group);
    // Checks the whole list and not just the chosen entry, so a second group left active is caught
    // too.
    for (int g = 0; g < 46; ++g)
        EXPECT_EQ(level->AllLevelContent[g]->activeSelf(), g == c.group) << "group " << g;
    EXPECT_EQ(level->CurrentLevelProperties.get(),
              level->AllLevelContent[c.group]->getComponent<LevelProperties>());
    ASSERT_TRUE(level->selectPlayer);
    EXPECT_TRUE(near(vehicle(*level).position(), markerPosition(c.group)));
    EXPECT_TRUE(near(vehicle(*level).rotation(), markerRotation(c.group)));
    EXPECT_EQ(errors.contains("stored level " + std::to_string(c.stored)), c.complains) << errors.text();
    // Also counts the controller's lines, so an unrelated complaint fails a case that should be
    // silent, and a repeated one fails the others.
    EXPECT_EQ(errors.count("LevelManger: "), c.complains ? 1 : 0) << errors.text();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelChoiceTest,
                         testing::Values(LevelChoice{1, 0, false}, LevelChoice{2, 1, false},
                                         LevelChoice{46, 45, false}, LevelChoice{47, 0, false},
                                         LevelChoice{120, 0, false}, LevelChoice{0, 0, true},
                                         LevelChoice{-3, 0, true}),
                         [](const testing::TestParamInfo<LevelChoice>& info) {
                             // A minus sign is not allowed in a test name, so -3 becomes Minus3.
                             const int n = info.param.stored;
                             return (n < 0 ? "Minus" + std::to_string(-n) : "Level" + std::to_string(n));
                         });

// ---------------------------------------------------------------- series and environment

struct SeriesCase {
    int series;
    // State of the button in the scene before the controller runs.
    bool flyStartsActive;
    bool flyAfter;
};
void PrintTo(const SeriesCase& c, std::ostream* os) { *os << "series " << c.series; }

class SeriesTest : public LevelMangerTest, public testing::WithParamInterface<SeriesCase> {};

// Series 0 switches the button off. Series 1 leaves it as the scene has it, so it stays hidden if
// it began hidden: the controller does not switch it on.
TEST_P(SeriesTest, GroundSeriesHidesTheTakeOffButtonAndTheWingedOneLeavesIt) {
    const SeriesCase c = GetParam();
    mission(3, c.series);  // group 2 asks for the third environment
    flyButtonStartsActive = c.flyStartsActive;
    LevelManger* level = build();
    EXPECT_EQ(level->flybutton->activeSelf(), c.flyAfter);
    EXPECT_EQ(environments(*level), (std::vector<bool>{false, false, true, false}));
    EXPECT_FALSE(level->AllCoins->activeSelf()) << "coins are for free drive";
    EXPECT_TRUE(level->hornButton->activeSelf());
    EXPECT_FALSE(level->FreeModeTimer->activeSelf());
    // The countdown began disabled and a mission does not enable it.
    EXPECT_FALSE(level->getComponent<TimeController>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Series, SeriesTest,
                         testing::Values(SeriesCase{0, true, false}, SeriesCase{1, true, true},
                                         SeriesCase{1, false, false}),
                         [](const testing::TestParamInfo<SeriesCase>& info) {
                             // Series 1 appears twice, so the button's starting state goes into
                             // the name to keep the names unique.
                             return "Series" + std::to_string(info.param.series) +
                                    (info.param.flyStartsActive ? "FlyShown" : "FlyHidden");
                         });

TEST_F(LevelMangerTest, AnEnvironmentOutsideTheFourShowsTheFirst) {
    mission(1);
    // The value is cast in before the scene is attached. 7 lies past the four entries, and the
    // first environment is shown in its place.
    LevelManger* level = build({}, [](LevelManger& l) {
        l.AllLevelContent[0]->getComponent<LevelProperties>()->CurrentLevelEnv = static_cast<Enviroment>(7);
    });
    EXPECT_EQ(environments(*level), (std::vector<bool>{true, false, false, false}));
}

// ---------------------------------------------------------------- the spawned vehicle

TEST_F(LevelMangerTest, MissionSpawnsTheChosenVehicleWithTheLevelsTrailerFlagBeforeItStarts) {
    mission(2, 0, 1);  // group 1 starts without its trailer
    // Differs from the fixture's 6, so the count found after the first frame can only come from
    // this value.
    UIManagerObject::totalChance = 4;
    LevelManger* level = build({.vehicleTrailer = true});
    EXPECT_EQ(LevelManger::instance.get(), level);
    ASSERT_TRUE(level->selectPlayer);
    EXPECT_EQ(level->selectPlayer->name(), "Truck1");
    EXPECT_NE(level->selectPlayer.get(), level->Players[1].get()) << "a copy, not the template";
    EXPECT_TRUE(level->selectPlayer->isInScene());
    // The template says true and group 1 says false, so this shows that the level's value replaced
    // the vehicle's own.
    EXPECT_FALSE(routerOf(*level)->isTrailer);
    EXPECT_EQ(level->coinsCounter, 0);
    EXPECT_EQ(respawnLabel(*level), "5") << "the scene's count until the first activation";
    // Compared with the arrow of the spawned vehicle, and the next line checks that it hangs below
    // that vehicle and not below the template.
    EXPECT_EQ(level->ArrowSelectedPlayer.get(), routerOf(*level)->arrow.get());
    EXPECT_TRUE(level->ArrowSelectedPlayer->transform().isChildOf(vehicle(*level)));
    EXPECT_EQ(level->map->target.get(), &vehicle(*level));

    frame();
    // 0 means that the flag was already set when the vehicle started. A 1 would mean it was
    // written too late, and -1 that the vehicle had not started at all.
    EXPECT_EQ(level->selectPlayer->getComponent<TrailerFlagProbe>()->seenAtStart, 0)
        << "the vehicle's first activation saw the level's flag";
    // The remaining chances are taken over on the first frame, so the label changes from 5 to 4
    // here and not during build().
    EXPECT_EQ(level->respawnText, 4);
    EXPECT_EQ(respawnLabel(*level), "4");
}

TEST_F(LevelMangerTest, FreeDriveShowsCoinsTimerAndFreeGroupAtTheFreeMarker) {
    freeDrive(1);
    // The templates start without a trailer, and the check further down expects the flag to be the
    // same after the spawn.
    LevelManger* level = build({.vehicleTrailer = false});
    ASSERT_TRUE(level->selectPlayer);
    EXPECT_EQ(level->selectPlayer->name(), "Truck1");
    EXPECT_TRUE(near(vehicle(*level).position(), {100, 2, -30}));
    EXPECT_TRUE(near(vehicle(*level).rotation(), Quat::euler(0, 270, 0)));
    EXPECT_EQ(environments(*level), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(level->AllCoins->activeSelf());
    EXPECT_TRUE(level->FreeModeTimer->activeSelf());
    EXPECT_FALSE(level->hornButton->activeSelf());
    // The fixture created the countdown disabled, so it was the free run that enabled it.
    EXPECT_TRUE(level->getComponent<TimeController>()->enabled());
    EXPECT_TRUE(level->freemode->activeSelf());
    EXPECT_EQ(level->CurrentLevelProperties.get(), level->freemode->getComponent<LevelProperties>());
    // No mission content may be left active beside the free group.
    for (const auto& group : level->AllLevelContent) EXPECT_FALSE(group->activeSelf());
    EXPECT_FALSE(routerOf(*level)->isTrailer) << "free drive leaves the vehicle's own flag";

    frame();
    // One frame has been taken off the 90 that the fixture gave as timeForFreeCoin.
    EXPECT_FLOAT_EQ(level->getComponent<TimeController>()->timeToCompleteLevel, 90 - kFrame)
        << "the countdown began with the free run's length";
}

// ---------------------------------------------------------------- coins

struct CoinCase {
    bool free;
    // Stored balance after pickups of 50 and 25 on top of 300.
    int balanceAfter;
};
void PrintTo(const CoinCase& c, std::ostream* os) { *os << (c.free ? "free drive" : "mission"); }

class CoinTest : public LevelMangerTest, public testing::WithParamInterface<CoinCase> {};

TEST_P(CoinTest, FreeDriveBanksEachPickupAndMissionsOnlyCount) {
    const CoinCase c = GetParam();
    if (c.free) freeDrive(); else mission(1);
    // Written before build(), so the balance is known when the pickups arrive.
    PrefsManager::SetCoinsValue(300);
    LevelManger* level = build();
    level->AddCoins(50);
    level->AddCoins(25);
    // The run's own counter reaches 75 in both modes, but the stored balance rises to 375 in free
    // drive and stays at 300 in a mission.
    EXPECT_EQ(level->coinsCounter, 75);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), c.balanceAfter);
}

INSTANTIATE_TEST_SUITE_P(Modes, CoinTest, testing::Values(CoinCase{true, 375}, CoinCase{false, 300}),
                         [](const testing::TestParamInfo<CoinCase>& info) {
                             return std::string(info.param.free ? "FreeDrive" : "Mission");
                         });

TEST_F(LevelMangerTest, CoinRefreshBringsEveryCoinBackEachEightSeconds) {
    freeDrive();
    LevelManger* level = build();
    frame();
    // The test starts the routine itself, so the eight seconds count from here.
    level->startRoutine(level->ActiveCoin());
    auto hideAll = [&] {
        // Hides the single coins and leaves their parent active, which is the state after a player
        // has picked them all up.
        for (Transform* coin : level->AllCoins->transform().children()) coin->gameObject().setActive(false);
    };
    auto shown = [&] {
        int n = 0;
        for (Transform* coin : level->AllCoins->transform().children()) n += coin->gameObject().activeSelf();
        return n;
    };
    hideAll();
    // Just short of the eight seconds. The next 0.2 bring the time to 8.1, past the first refresh.
    seconds(7.9);
    EXPECT_EQ(shown(), 0);
    seconds(0.2);
    EXPECT_EQ(shown(), 3);
    hideAll();
    // Time is now 15.7, still before the second refresh at about 16. The 0.5 below takes it to
    // 16.2, so a routine that ran just once would leave the coins hidden.
    seconds(7.6);
    EXPECT_EQ(shown(), 0);
    seconds(0.5);
    EXPECT_EQ(shown(), 3) << "it starts itself again";
}

// ---------------------------------------------------------------- respawn

TEST_F(LevelMangerTest, RespawnSpendsTheLastChanceThenAsksForAVideoWithoutMoving) {
    mission(1);
    LevelManger* level = build();
    auto* ads = object("Ads")->addComponent<RewardedAdsController>();
    // Made after build(), so it has to be attached separately to become part of the scene.
    world->attachToScene(&ads->gameObject());
    frame();
    // Set after the first frame, because the controller takes over the count on its first
    // activation.
    UIManagerObject::totalChance = 1;
    // Moves the truck off its marker, so that a return to it can be told from never having left.
    vehicle(*level).setPosition({7, 7, 7});

    level->GamePlayRespawn();
    EXPECT_TRUE(near(vehicle(*level).position(), markerPosition(0))) << "no checkpoint yet: the start";
    EXPECT_EQ(UIManagerObject::totalChance, 0);
    EXPECT_EQ(respawnLabel(*level), "Ad");
    // The last chance is spent without an ad: the type is still 0 after the count has dropped to
    // 0.
    EXPECT_EQ(Data::AdType, 0);

    // Moved away again, this time to show that the second call leaves the truck where it is.
    vehicle(*level).setPosition({7, 7, 7});
    level->GamePlayRespawn();
    EXPECT_EQ(Data::AdType, 5);
    EXPECT_TRUE(near(vehicle(*level).position(), {7, 7, 7})) << "the move waits for the reward";
    EXPECT_EQ(UIManagerObject::totalChance, 0);
    EXPECT_EQ(respawnLabel(*level), "Ad");
}

TEST_F(LevelMangerTest, RespawnWithChancesLeftShowsTheNewCount) {
    mission(1);
    LevelManger* level = build();
    frame();
    // Written straight to the static, so the respawn must read the current count and not the one
    // taken on the first frame: 3 becomes 2 and the label follows.
    UIManagerObject::totalChance = 3;
    level->GamePlayRespawn();
    EXPECT_EQ(UIManagerObject::totalChance, 2);
    EXPECT_EQ(respawnLabel(*level), "2");
}

struct RespawnCase {
    const char* name;
    bool free;
    int stored;         // level number
    // How many checkpoints have been passed, so the last one passed is entry checkpointId - 1: 3
    // gives entry 2.
    int checkpointId;
    int entry;          // -1: the start marker
    bool trailerSeated; // the trailer put back straight behind the truck
};
void PrintTo(const RespawnCase& c, std::ostream* os) { *os << c.name; }

class RespawnTest : public LevelMangerTest, public testing::WithParamInterface<RespawnCase> {};

// A passed checkpoint puts the truck on that entry. With none passed, or with an id beyond the
// list, it goes back to the start marker. The trailer is moved just when a checkpoint is used and
// the level has a trailer.
TEST_P(RespawnTest, PutsTheVehicleBackOnThePassedCheckpointOrTheStart) {
    const RespawnCase c = GetParam();
    if (c.free) freeDrive(); else mission(c.stored);
    LogCapture errors;
    LevelManger* level = build();
    frame();
    // Set directly, so the test does not have to drive through the route. 9 exceeds the four
    // entries and tests the range check.
    checkpoints->CheckpointId = c.checkpointId;
    Transform& trailer = routerOf(*level)->trailerBody->transform();
    // Pushed 0.5 to the side and twisted. Seating it clears the sideways offset and the rotation
    // but keeps its height of 1 and its distance of -6.
    trailer.setLocalPosition({0.5f, 1, -6});
    trailer.setLocalRotation(Quat::euler(0, 12, 3));
    vehicle(*level).setPositionAndRotation({7, 7, 7}, Quat::euler(0, 80, 0));
    // Set to false so that the check at the end proves the respawn turned it on.
    ui->isReceivedReward = false;

    level->ReswapnNow();

    if (c.entry >= 0) {
        const Transform& cp = checkpoints->CheckpointsList[c.entry]->transform();
        EXPECT_TRUE(near(vehicle(*level).position(), cp.position()));
        // The truck faces opposite to the checkpoint's own forward, so it is turned by half a
        // circle from the checkpoint's rotation.
        EXPECT_TRUE(near(vehicle(*level).forward(), -cp.forward())) << "facing back down the route";
        EXPECT_TRUE(near(vehicle(*level).up(), Vec3::up()));
    } else {
        const Transform& start = c.free ? level->carPositionFreeMode->transform()
                                        : level->CurrentLevelProperties->playerposition->transform();
        // A start marker is used as it stands, without the half turn that a checkpoint needs.
        EXPECT_TRUE(near(vehicle(*level).position(), start.position()));
        EXPECT_TRUE(near(vehicle(*level).rotation(), start.rotation()));
    }
    if (c.trailerSeated) {
        EXPECT_TRUE(near(trailer.localPosition(), {0, 1, -6}));
        EXPECT_TRUE(near(trailer.localRotation(), Quat::identity()));
    } else {
        // The sideways offset is still there, so the trailer was not touched.
        EXPECT_TRUE(near(trailer.localPosition(), {0.5f, 1, -6}));
    }
    EXPECT_FALSE(ui->ReviewPanel->activeSelf());
    EXPECT_TRUE(ui->isReceivedReward);
    // The list has four entries, so 4 is the last usable id and anything above it is logged.
    EXPECT_EQ(errors.contains("CheckpointsList"), c.checkpointId > 4) << errors.text();
}

INSTANTIATE_TEST_SUITE_P(
    Respawns, RespawnTest,
    testing::Values(RespawnCase{"ThirdCheckpoint", false, 1, 3, 2, true},
                    RespawnCase{"FirstCheckpoint", false, 1, 1, 0, true},
                    RespawnCase{"NoCheckpointYet", false, 1, 0, -1, false},
                    RespawnCase{"LevelWithoutTrailer", false, 2, 2, 1, false},
                    RespawnCase{"PastTheChain", false, 1, 9, -1, false},
                    RespawnCase{"FreeDrive", true, 1, 0, -1, false}),
    [](const testing::TestParamInfo<RespawnCase>& info) { return info.param.name; });

TEST_F(LevelMangerTest, RespawnStopsAMovingTruckAndItsTrailerOnlyWhenTheLevelHasOne) {
    // Level 1 has a trailer and level 2 does not, though both vehicles carry a trailer object
    // whose speed can be read.
    for (int stored : {1, 2}) {  // group 1 has no trailer
        SCOPED_TRACE("level " + std::to_string(stored));
        mission(stored);
        LevelManger* level = build();
        frame();
        auto* body = level->selectPlayer->getComponent<Rigidbody>();
        body->setVelocity({4, 0, 1});
        body->setAngularVelocity({0, 2, 0});
        // Given its own speed, so the check can tell a trailer that was stopped from one that was
        // left alone.
        trailerBody(*level)->setVelocity({3, 0, 0});
        level->ReswapnNow();
        EXPECT_TRUE(near(body->velocity(), {0, 0, 0}));
        EXPECT_TRUE(near(body->angularVelocity(), {0, 0, 0}));
        // No frame runs between setting the speed and this check, so an untouched trailer still
        // has exactly 3.
        EXPECT_TRUE(near(trailerBody(*level)->velocity(), stored == 1 ? Vec3{0, 0, 0} : Vec3{3, 0, 0}));
        // The second pass builds a whole new scene. Without clearing roots as well, build() would
        // attach the first pass's objects again.
        world->clearScene();
        roots.clear();
    }
}

// ---------------------------------------------------------------- stations and hookup

TEST_F(LevelMangerTest, RefineryHoldOpensTheLidAndTheReleaseClosesItAndStopsItsAnimator) {
    mission(1);
    LevelManger* level = build();
    frame();
    GameObject* bay = object("Bay");
    // The bay is not attached to the scene, as the controller just needs its transform.
    bay->transform().setPositionAndRotation({30, 1, 30}, Quat::euler(0, 200, 0));
    Transform& trailer = routerOf(*level)->trailerBody->transform();
    // Off centre by 0.4, which the hold must bring back to 0.
    trailer.setLocalPosition({0.4f, 1, -6});
    auto* body = level->selectPlayer->getComponent<Rigidbody>();

    level->SetPosition(&bay->transform());
    EXPECT_TRUE(near(vehicle(*level).position(), {30, 1, 30}));
    EXPECT_TRUE(near(vehicle(*level).rotation(), Quat::euler(0, 200, 0)));
    // Both bodies are made kinematic, so physics cannot push the truck or its trailer out of the
    // bay during the hold. The release has to undo both.
    EXPECT_TRUE(body->isKinematic);
    EXPECT_TRUE(trailerBody(*level)->isKinematic);
    EXPECT_TRUE(near(trailer.localPosition(), {0, 1, -6}));
    EXPECT_TRUE(lid(*level)->enabled());
    EXPECT_TRUE(lid(*level)->GetBool("Open"));
    // Open and Close are switched as a pair, and the release below swaps them.
    EXPECT_FALSE(lid(*level)->GetBool("Close"));

    seconds(2);
    level->AfterRefaineryProcess();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_FALSE(trailerBody(*level)->isKinematic);
    EXPECT_FALSE(lid(*level)->GetBool("Open"));
    EXPECT_TRUE(lid(*level)->GetBool("Close"));
    // The lid's animator stays on for three seconds after the release: it is still enabled at 2.9
    // and disabled at 3.1. Switching it off at once would cut the closing short.
    seconds(2.9);
    EXPECT_TRUE(lid(*level)->enabled()) << "the lid plays its closing";
    seconds(0.2);
    EXPECT_FALSE(lid(*level)->enabled());
}

TEST_F(LevelMangerTest, ParkingHoldLeavesTheLidAlone) {
    mission(1);
    LevelManger* level = build();
    frame();
    GameObject* bay = object("Bay");
    bay->transform().setPosition({-20, 0, 8});
    // The second argument makes this a parking hold: the truck and trailer are placed and frozen
    // as at a station, but the lid's animator stays disabled and Open stays false.
    level->SetPosition(&bay->transform(), true);
    EXPECT_TRUE(near(vehicle(*level).position(), {-20, 0, 8}));
    EXPECT_TRUE(level->selectPlayer->getComponent<Rigidbody>()->isKinematic);
    EXPECT_TRUE(trailerBody(*level)->isKinematic);
    EXPECT_FALSE(lid(*level)->enabled());
    EXPECT_FALSE(lid(*level)->GetBool("Open"));
}

TEST_F(LevelMangerTest, HookupHidesTheDrivingViewUntilItEnds) {
    mission(2);  // starts without its trailer
    LevelManger* level = build();
    frame();
    // Hidden by the test, so its return at the end of the hookup can be seen.
    routerOf(*level)->trailerBody->setActive(false);

    // The controller hears of the hookup through this static channel and not through a direct
    // call, so the test raises it in the same way.
    TriggerObject::OnCarAttach.raise();
    EXPECT_FALSE(level->driveCanvas->activeSelf());
    EXPECT_FALSE(level->driveCamera->activeSelf());

    // EndAttach() must therefore bring the truck back as well as place it.
    level->selectPlayer->setActive(false);  // the cut-scene's truck takes over
    GameObject* marker = object("HookedUp");
    marker->transform().setPositionAndRotation({5, 0, 60}, Quat::euler(0, 90, 0));
    // The flag chooses which trailer appears: false shows the first and leaves the second hidden.
    level->EndAttach(&marker->transform(), false);
    EXPECT_TRUE(near(vehicle(*level).position(), {5, 0, 60}));
    EXPECT_TRUE(near(vehicle(*level).rotation(), Quat::euler(0, 90, 0)));
    EXPECT_TRUE(level->selectPlayer->activeSelf());
    EXPECT_TRUE(routerOf(*level)->trailerBody->activeSelf());
    EXPECT_FALSE(routerOf(*level)->secondTrailer->activeSelf());
    EXPECT_TRUE(level->driveCanvas->activeSelf());
    EXPECT_TRUE(level->driveCamera->activeSelf());

    // Deactivating the controller must take it off the static channel, otherwise the next raise
    // would hide the canvas again.
    level->gameObject().setActive(false);
    TriggerObject::OnCarAttach.raise();
    EXPECT_TRUE(level->driveCanvas->activeSelf()) << "a disabled controller has left the channel";
}

TEST_F(LevelMangerTest, SecondTrailerHookupShowsTheSecondTrailerOnly) {
    mission(2);
    LevelManger* level = build();
    frame();
    routerOf(*level)->trailerBody->setActive(false);
    GameObject* marker = object("HookedUp");
    marker->transform().setPosition({9, 0, 9});
    // With true the second trailer is shown and the first stays hidden, the reverse of the case
    // above.
    level->EndAttach(&marker->transform(), true);
    EXPECT_TRUE(routerOf(*level)->secondTrailer->activeSelf());
    EXPECT_FALSE(routerOf(*level)->trailerBody->activeSelf());
    EXPECT_TRUE(near(vehicle(*level).position(), {9, 0, 9}));
}

// ---------------------------------------------------------------- scene controls

TEST_F(LevelMangerTest, ResetPlayerLiftsTheVehicleUprightKeepingItsHeading) {
    mission(1);
    LevelManger* level = build();
    // Pitched, turned and rolled almost upside down, so just the turn may survive the reset.
    vehicle(*level).setPositionAndRotation({1, 2, 3}, Quat::euler(25, 70, 160));
    const Vec3 forward = vehicle(*level).forward();
    level->ResetPlayer();
    // Five units are added to the height, 2 to 7, while x and z stay.
    EXPECT_TRUE(near(vehicle(*level).position(), {1, 7, 3}));
    EXPECT_TRUE(near(vehicle(*level).up(), Vec3::up()));
    // The heading is taken from the forward vector before the reset, laid flat on the ground and
    // brought back to length 1, which removes the pitch.
    const Vec3 flat = Vec3{forward.x, 0, forward.z}.normalized();
    EXPECT_TRUE(near(vehicle(*level).forward(), flat, 1e-3f)) << "the same compass heading";
}

TEST_F(LevelMangerTest, ButtonsAndAudioSwitches) {
    mission(1, 0);
    LevelManger* level = build();
    // Series 0 has hidden the button, so the handler below has something to switch on.
    EXPECT_FALSE(level->flybutton->activeSelf());
    level->FlybuttonHandler();
    level->FlyEndEnable();
    EXPECT_TRUE(level->flybutton->activeSelf());
    EXPECT_TRUE(level->flyendButton->activeSelf());
    level->RemoveAudioSource();
    // The audio source is disabled but stays on the object, so it can still be fetched.
    EXPECT_FALSE(level->getComponent<platform::AudioSource>()->enabled());
}

// ---------------------------------------------------------------- scenes that lack what is asked

struct FaultCase {
    const char* name;
    int stored;   // 0: free drive
    int vehicle;
    // Runs inside build() before the controller wakes, and may be empty when the stored values
    // alone cause the fault.
    std::function<void(LevelManger&)> edit;
    std::vector<std::string> logged;  // pieces of the one line about it
    int group;                        // content group played; -1 in free drive
    bool atOwnPose;                   // the vehicle stands on the controller's pose
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FaultTest : public LevelMangerTest, public testing::WithParamInterface<FaultCase> {};

// Each case breaks one thing and must give exactly one line from the controller, a vehicle and a
// playable group. The first frame is included, so a second message from the later activation would
// count too.
TEST_P(FaultTest, LogsOneLineAndFallsBack) {
    const FaultCase& c = GetParam();
    if (c.stored == 0) freeDrive(c.vehicle); else mission(c.stored, 0, c.vehicle);
    LogCapture errors;
    LevelManger* level = build({}, c.edit);
    frame();

    ASSERT_EQ(errors.count("LevelManger: "), 1) << errors.text();
    for (const std::string& piece : c.logged) EXPECT_TRUE(errors.contains(piece)) << piece << "\n" << errors.text();
    ASSERT_TRUE(level->selectPlayer);
    // Two templates exist, so an index of 2 or more falls back to Truck0.
    EXPECT_EQ(level->selectPlayer->name(), c.vehicle < 2 ? "Truck" + std::to_string(c.vehicle) : "Truck0");
    if (c.group >= 0) {
        EXPECT_EQ(level->currentLevel, c.group);
        EXPECT_TRUE(level->AllLevelContent[c.group]->activeSelf());
    }
    // Without a marker the vehicle takes the pose that build() gave the controller's own object.
    if (c.atOwnPose) {
        EXPECT_TRUE(near(vehicle(*level).position(), {-50, 0, -50}));
        EXPECT_TRUE(near(vehicle(*level).rotation(), Quat::euler(0, 33, 0)));
    }
    // The level goes on: a respawn and a station work as they can.
    level->ReswapnNow();
    // The controller's transform serves as the station, since it exists in every one of these
    // cases.
    level->SetPosition(&level->transform());
    level->AfterRefaineryProcess();
    // Runs past the three seconds after which a release switches the lid off, so that delayed step
    // is covered too.
    seconds(3.5);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    testing::Values(
        FaultCase{"LevelPastTheGroups", 9, 0, {}, {"level 9", "AllLevelContent", "group 8"}, 0, false},
        FaultCase{"VehiclePastThePlayers", 1, 5, {}, {"vehicle index 5", "Players"}, 0, false},
        FaultCase{"GroupWithoutProperties", 2, 0,
                  [](LevelManger& l) {
                      // A group without LevelProperties takes the place of group 1, which stored
                      // level 2 asks for. It is made in the controller's world and hidden like the
                      // others, and group 0 plays in its stead.
                      GameObject* bare = l.world().createDetached("Bare");
                      bare->setActive(false);
                      l.AllLevelContent[1] = bare;
                  },
                  {"level 2", "Bare", "LevelProperties"}, 0, false},
        FaultCase{"NoStartMarker", 1, 1,
                  [](LevelManger& l) { l.AllLevelContent[0]->getComponent<LevelProperties>()->playerposition = nullptr; },
                  {"level 1", "playerposition"}, 0, true},
        FaultCase{"NoFreeMarker", 0, 0, [](LevelManger& l) { l.carPositionFreeMode = nullptr; },
                  {"free mode", "carPositionFreeMode"}, -1, true}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// With an empty Players list there is no template to fall back to, so selectPlayer stays null and
// the calls below must cope with that.
TEST_F(LevelMangerTest, NoVehicleTemplatesAtAllLeavesALevelWithoutAVehicle) {
    mission(1);
    LogCapture errors;
    // The groups are still there, so the level itself is complete and just the vehicle is absent.
    LevelManger* level = build({.vehicles = 0});
    frame();
    EXPECT_FALSE(level->selectPlayer);
    EXPECT_TRUE(errors.contains("vehicle index 0")) << errors.text();
    GameObject* marker = object("Marker");
    // The calls run in the order a level would make them: station, release, hookup, respawn,
    // reset. None has a vehicle to move.
    level->SetPosition(&marker->transform());
    level->AfterRefaineryProcess();
    level->EndAttach(&marker->transform(), true);
    level->GamePlayRespawn();
    level->ResetPlayer();
    level->AddCoins(50);
    // Long enough for a lid step left waiting by the release to come due without a vehicle.
    seconds(3.5);
    // Counting coins does not depend on a vehicle, so the pickup still registers.
    EXPECT_EQ(level->coinsCounter, 50);
}

}  // namespace

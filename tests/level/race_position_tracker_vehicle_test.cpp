// A race tracker that follows the level's vehicle: the truck is spawned at run time, so the
// player's tracker stands in the level's content and ranks wherever LevelManger.selectPlayer is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/rank_manager.h"
#include "level/level_manger.h"
#include "level/race_position_tracker.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "tests/support/game_world_fixture.h"

namespace {

using platform::GameObject;

class RaceVehicleTrackerTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        RankManager::instance = nullptr;
        // An inactive holder: the level controller's own start-up (spawning) does not run.
        GameObject* holder = world->createDetached("Level");
        holder->setActive(false);
        world->attachToScene(holder);
        LevelManger::instance = holder->addComponent<LevelManger>();
        ranks = world->createObject("Standings")->addComponent<RankManager>();
        frame();
    }
    void TearDown() override {
        RankManager::instance = nullptr;
        LevelManger::instance = nullptr;
        GameWorldFixture::TearDown();
    }
    RacePositionTracker* tracker(const char* name, float z, bool followsVehicle) {
        auto* t = world->createObject(name)->addComponent<RacePositionTracker>();
        t->transform().setPosition({0, 0, z});
        for (float wz : {100.0f, 200.0f}) {
            GameObject* w = world->createObject("Waypoint");
            w->transform().setPosition({0, 0, wz});
            t->waypoints.push_back(&w->transform());
        }
        t->reachRadius = 5;
        t->racerName = name;
        t->trackLevelVehicle = followsVehicle;
        return t;
    }

    RankManager* ranks = nullptr;
};

TEST_F(RaceVehicleTrackerTest, ItRanksTheSpawnedVehicleAndNotItsOwnPlace) {
    tracker("Rival", 50, false);
    RacePositionTracker* you = tracker("You", 150, true);
    frames(2);
    EXPECT_EQ(ranks->players.count("You"), 0u) << "no vehicle spawned yet: not ranked";
    EXPECT_EQ(ranks->standings(), (std::vector<std::string>{"Rival"}));

    GameObject* truck = world->createObject("Truck");
    truck->transform().setPosition({0, 0, 10});
    LevelManger::instance->selectPlayer = truck;
    frame();
    EXPECT_EQ(you->activeWaypointIndex, 0)
        << "its own place (past waypoint 0's reach) does not count";
    EXPECT_FLOAT_EQ(ranks->players.at("You").distanceToWaypoint, 90);
    EXPECT_EQ(ranks->standings(), (std::vector<std::string>{"Rival", "You"}));

    truck->transform().setPosition({0, 0, 97});
    frame();
    EXPECT_EQ(you->activeWaypointIndex, 1);
    EXPECT_FLOAT_EQ(ranks->players.at("You").distanceToWaypoint, 103);
    EXPECT_EQ(ranks->standings(), (std::vector<std::string>{"You", "Rival"}));

    // A new vehicle (a respawn or the flight swap) is followed from the next frame.
    GameObject* flyer = world->createObject("Flyer");
    flyer->transform().setPosition({0, 0, 199});
    LevelManger::instance->selectPlayer = flyer;
    frame();
    EXPECT_EQ(you->activeWaypointIndex, 2);
}

}  // namespace

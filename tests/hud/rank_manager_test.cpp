// Race standings: the ordering of reported racers, the place texts, and the trackers that
// report racers as they pass their waypoints.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "hud/player.h"
#include "hud/rank_manager.h"
#include "level/race_position_tracker.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::GameObject;

// Builds a report by hand, as a tracker would send it: the waypoint the racer is heading for and
// how far away it is.
Player racer(std::string name, int waypoint, float distance) {
    Player p;
    p.name = std::move(name);
    p.activeWaypointIndex = waypoint;
    p.distanceToWaypoint = distance;
    return p;
}

// Reports go in through SetRank; the outcome is read both as names from standings() and as the
// lines written to the place texts.
class RankManagerTest : public testsupport::GameWorldFixture {
protected:
    // The instance is static and outlives a test's world, so it is cleared before and after each
    // test to keep one test's list from showing up in the next.
    void SetUp() override { RankManager::instance = nullptr; }
    void TearDown() override {
        RankManager::instance = nullptr;
        GameWorldFixture::TearDown();
    }

    RankManager* board(int places) {
        auto* ranks = world->createObject("Standings")->addComponent<RankManager>();
        for (int k = 0; k < places; ++k)
            ranks->txtRanks.push_back(world->createObject("Place" + std::to_string(k))->addComponent<platform::Text>());
        // Runs the list's first activation, which empties players. Without this frame, reports
        // made right after board() would be wiped.
        frame();
        return ranks;
    }
    static std::vector<std::string> texts(const RankManager* ranks) {
        std::vector<std::string> out;
        for (const auto& t : ranks->txtRanks) out.push_back(t->text);
        return out;
    }
};

TEST_F(RankManagerTest, TheFurthestWaypointLeadsAndTheNearerLeadsOnTheSameOne) {
    struct Case {
        const char* what;
        std::vector<Player> reports;
        std::vector<std::string> places;
    };
    // In the first case Bob leads from 80 away because he heads for waypoint 3; Cid and Ann share
    // waypoint 2, where 10 beats 30. In the fourth, Zed's second report brings him level with Amy
    // at distance 5, and he stays ahead because he was reported first.
    const std::vector<Case> cases = {
        {"waypoint first, distance second",
         {racer("Ann", 2, 30), racer("Bob", 3, 80), racer("Cid", 2, 10)},
         {"Bob", "Cid", "Ann"}},
        {"the same waypoint: the smaller distance first",
         {racer("Ann", 4, 12.5f), racer("Bob", 4, 12.0f)},
         {"Bob", "Ann"}},
        {"full ties keep the order of the first reports",
         {racer("Zed", 1, 5), racer("Amy", 1, 5), racer("Moe", 1, 5)},
         {"Zed", "Amy", "Moe"}},
        {"a racer reported again replaces its entry and keeps its first-report place among ties",
         {racer("Zed", 1, 50), racer("Amy", 1, 5), racer("Zed", 1, 5)},
         {"Zed", "Amy"}},
        {"a racer dropping back",
         {racer("Ann", 3, 1), racer("Bob", 2, 1), racer("Ann", 1, 1)},
         {"Bob", "Ann"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Four texts are more than any case has racers, so the unused ones must come out empty.
        RankManager* ranks = board(4);
        for (const Player& p : c.reports) ranks->SetRank(p);
        EXPECT_EQ(ranks->standings(), c.places);
        std::vector<std::string> expected;
        for (size_t k = 0; k < 4; ++k)
            expected.push_back(k < c.places.size() ? std::to_string(k + 1) + " . " + c.places[k] : "");
        EXPECT_EQ(texts(ranks), expected);
        // Racers are keyed by name: Zed reported twice is still one entry.
        EXPECT_EQ(ranks->players.size(), c.places.size());
        world->destroy(&ranks->gameObject());
        frame();
    }
}

TEST_F(RankManagerTest, RacersBeyondTheTextsAreRankedButNotShown) {
    RankManager* ranks = board(2);
    ranks->SetRank(racer("Ann", 1, 9));
    ranks->SetRank(racer("Bob", 1, 3));
    ranks->SetRank(racer("Cid", 2, 40));
    // Dee is the closest to her waypoint but heads for waypoint 0, so she comes last.
    ranks->SetRank(racer("Dee", 0, 1));
    EXPECT_EQ(texts(ranks), (std::vector<std::string>{"1 . Cid", "2 . Bob"}));
    EXPECT_EQ(ranks->standings(), (std::vector<std::string>{"Cid", "Bob", "Ann", "Dee"}));
}

TEST_F(RankManagerTest, TheNewestStandingsListIsTheInstanceAndStartsEmpty) {
    RankManager* first = board(1);
    EXPECT_EQ(RankManager::instance.get(), first);
    auto* second = world->createObject("Standings2")->addComponent<RankManager>();
    EXPECT_EQ(RankManager::instance.get(), second) << "set when created";
    // Planted between creation and first activation, so its disappearance shows that activation
    // clears the list.
    second->players["Ghost"] = racer("Ghost", 9, 0);
    frame();
    EXPECT_TRUE(second->players.empty()) << "emptied at its first activation";
    second->SetRank(racer("Ann", 0, 1));
    EXPECT_EQ(second->standings(), std::vector<std::string>{"Ann"});
}

TEST_F(RankManagerTest, ADistanceThatIsNotANumberCountsAsFarAway) {
    RankManager* ranks = board(3);
    // Every comparison with NaN is false, so sorting on the raw value would have no consistent
    // order. Ann must land behind Bob's 100 instead.
    ranks->SetRank(racer("Ann", 1, std::numeric_limits<float>::quiet_NaN()));
    ranks->SetRank(racer("Bob", 1, 100));
    ranks->SetRank(racer("Cid", 1, 2));
    EXPECT_EQ(ranks->standings(), (std::vector<std::string>{"Cid", "Bob", "Ann"}));
}

// Everything sits on the z axis, so a distance is simply the difference between two z values.
class RacePositionTrackerTest : public RankManagerTest {
protected:
    std::vector<platform::Ref<platform::Transform>> course(const std::vector<float>& zs) {
        std::vector<platform::Ref<platform::Transform>> out;
        for (float z : zs) {
            GameObject* w = world->createObject("Waypoint");
            w->transform().setPosition({0, 0, z});
            out.push_back(&w->transform());
        }
        return out;
    }
    RacePositionTracker* racerAt(const char* name, float z, std::vector<platform::Ref<platform::Transform>> path) {
        auto* t = world->createObject(name)->addComponent<RacePositionTracker>();
        t->transform().setPosition({0, 0, z});
        t->waypoints = std::move(path);
        // With a reach of 5, a waypoint at z = 100 is reached from 96 but not from 94.9.
        t->reachRadius = 5;
        return t;
    }
};

TEST_F(RacePositionTrackerTest, TrackersAdvanceWithinReachAndReportEveryFrame) {
    RankManager* ranks = board(3);
    const auto path = course({100, 200, 300});
    RacePositionTracker* ann = racerAt("Ann", 0, path);
    RacePositionTracker* bob = racerAt("Bob", 60, path);
    RacePositionTracker* cid = racerAt("Cid", 0, path);
    // Overrides the object's name in the standings; Ann and Bob leave it unset and appear under
    // their objects' names.
    cid->racerName = "Cid the Quick";
    frame();
    // Bob is 40 from the first waypoint. Ann and Cid are both 100 away, a tie that goes to the one
    // reported first.
    EXPECT_EQ(texts(ranks), (std::vector<std::string>{"1 . Bob", "2 . Ann", "3 . Cid the Quick"}));
    EXPECT_FLOAT_EQ(ranks->players.at("Bob").distanceToWaypoint, 40);

    // Ann just inside the reach of waypoint 0: she heads for waypoint 1 and leads.
    ann->transform().setPosition({0, 0, 96});
    frame();
    EXPECT_EQ(ann->activeWaypointIndex, 1);
    EXPECT_EQ(ranks->players.at("Ann").activeWaypointIndex, 1);
    // Measured to the new target: 200 - 96 = 104. Ann leads although that is farther than Bob's
    // 40.
    EXPECT_FLOAT_EQ(ranks->players.at("Ann").distanceToWaypoint, 104);
    EXPECT_EQ(ranks->standings(), (std::vector<std::string>{"Ann", "Bob", "Cid the Quick"}));

    // Just outside the reach does not count, nor does a short cut past a waypoint.
    bob->transform().setPosition({0, 0, 94.9f});
    cid->transform().setPosition({0, 0, 201});
    ann->transform().setPosition({0, 0, 130});
    frame();
    EXPECT_EQ(bob->activeWaypointIndex, 0);
    EXPECT_EQ(cid->activeWaypointIndex, 0) << "waypoint 0 was never reached";
    EXPECT_EQ(ranks->standings(), (std::vector<std::string>{"Ann", "Bob", "Cid the Quick"}));

    // Past the last waypoint: at the end of the course, ahead of everyone.
    ann->transform().setPosition({0, 0, 200});
    frame();
    EXPECT_EQ(ann->activeWaypointIndex, 2);
    ann->transform().setPosition({0, 0, 300});
    frame();
    // An index equal to the number of waypoints means the course is finished. There is no next
    // waypoint to measure to, so the distance is reported as 0.
    EXPECT_EQ(ann->activeWaypointIndex, 3);
    EXPECT_FLOAT_EQ(ranks->players.at("Ann").distanceToWaypoint, 0);
    EXPECT_EQ(ranks->standings().front(), "Ann");
}

TEST_F(RacePositionTrackerTest, WaypointsCloserThanTheReachArePassedInOneFrame) {
    RankManager* ranks = board(1);
    // From z = 0 the waypoints at 2 and 4 are both within the reach of 5, so one frame moves on to
    // the third, 50 away.
    RacePositionTracker* ann = racerAt("Ann", 0, course({2, 4, 50}));
    frame();
    EXPECT_EQ(ann->activeWaypointIndex, 2);
    EXPECT_FLOAT_EQ(ranks->players.at("Ann").distanceToWaypoint, 50);
}

TEST_F(RacePositionTrackerTest, AGapInTheCourseIsReportedOnceAndNoStandingsListIsNoFault) {
    testsupport::LogCapture errors;
    auto path = course({100, 200});
    // The gap is at the second waypoint, so it matters only once the first has been reached.
    path[1] = nullptr;
    RacePositionTracker* lone = racerAt("Lone", 0, path);
    frames(3);
    // No list exists yet and the racer is still heading for the intact first waypoint.
    EXPECT_TRUE(errors.empty()) << "a race level without a standings list: " << errors.text();
    // Standing on the first waypoint makes the empty entry the next target. Three frames then
    // check that the message is not repeated per frame.
    lone->transform().setPosition({0, 0, 100});
    RankManager* ranks = board(1);
    frames(3);
    EXPECT_EQ(errors.count("waypoints entry 1 is empty"), 1) << errors.text();
    EXPECT_TRUE(ranks->players.empty()) << "a racer on a broken course is not ranked";
}

}  // namespace

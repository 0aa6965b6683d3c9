// SplinePath and PathFollower: the curve and its distances, following it, stopping, pausing,
// and path events bound through scene data.

#include <cmath>

#include "packages_test_support.h"
#include "platform/packages/path/path_follower.h"
#include "platform/packages/path/spline_path.h"
#include "platform/scene/scene_manager.h"

namespace packagetest {
namespace {

using platform::PathEvent;
using platform::PathFollower;
using platform::SplinePath;

// Builds paths and followers from code. Frames last 0.125 s, so a follower at 4 m/s moves 0.5 m in
// each, and the distances expected in the tests come from that.
class PathTest : public PackageTest {
protected:
    // A path through the given points, each a child object of the path.
    SplinePath* path(const std::vector<Vec3>& points, bool closed = false) {
        GameObject* o = world->createObject("Path");
        auto* p = o->addComponent<SplinePath>();
        for (size_t k = 0; k < points.size(); ++k) {
            // Appended: GCC 12 warns (-Wrestrict) on `"P" + std::string`, an insert at the front.
            GameObject* point = world->createObject(std::string("P").append(std::to_string(k)));
            point->transform().setParent(&o->transform());
            point->transform().setPosition(points[k]);
            p->points.emplace_back(&point->transform());
        }
        p->closed = closed;
        return p;
    }
    // The straight line (0,0,0) -> (10,0,0) -> (20,0,0): 20 m long, point 1 at 10 m.
    SplinePath* line() { return path({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}); }

    // The fields are set before any frame has run, so the first frame already moves along the
    // right path at the right speed.
    PathFollower* follower(SplinePath* p, float speed, bool loop) {
        auto* f = world->createObject("Walker")->addComponent<PathFollower>();
        f->path = p;
        f->speed = speed;
        f->loop = loop;
        return f;
    }
    // Counts the times each point's event fires.
    void countEvents(PathFollower* f, int points) {
        // Sizes the counters and sets them to zero. There is one set for the fixture, so count one
        // follower per test, and call this before running frames or the start point's event is
        // missed.
        reached.assign(points, 0);
        for (int k = 0; k < points; ++k) {
            PathEvent e;
            e.point = k;
            // Captures the index and the fixture, not a reference to the counter, so the listener
            // still finds its counter after the vector is assigned anew.
            e.onReached.addListener([this, k](const platform::Value&) { ++reached[k]; });
            f->events.push_back(std::move(e));
        }
    }
    std::vector<int> reached;
};

// ---------------------------------------------------------------- the curve

using PathSplineTest = PathTest;

TEST_F(PathSplineTest, EvenlySpacedPointsOnALineGiveAStraightPathMeasuredExactly) {
    SplinePath* p = line();
    EXPECT_NEAR(p->length(), 20, 1e-3f);
    EXPECT_TRUE(near(p->positionAtDistance(5), {5, 0, 0}));
    EXPECT_TRUE(near(p->positionAtDistance(-3), {0, 0, 0})) << "an open path clamps";
    EXPECT_TRUE(near(p->positionAtDistance(25), {20, 0, 0}));
    EXPECT_TRUE(near(p->tangentAtDistance(12), {1, 0, 0}));
    EXPECT_NEAR(p->distanceOfPoint(1), 10, 1e-3f);
    EXPECT_NEAR(p->distanceOfPoint(2), 20, 1e-3f);
}

// The corners are 10 m apart, so the straight sides make 40 m, and a curve bulging between them
// must be longer.
TEST_F(PathSplineTest, AClosedPathPassesThroughEveryPointAndWrapsRound) {
    SplinePath* p = path({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    const float length = p->length();
    EXPECT_GT(length, 40.0f) << "the curve rounds the corners outwards";
    EXPECT_LT(length, 48.0f);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(near(p->evaluate(static_cast<float>(k)), p->pointPosition(k))) << k;
        // Goes from point to distance and back to a position, so it gets a looser tolerance than
        // the direct evaluation above, where the whole number k is point k.
        EXPECT_TRUE(near(p->positionAtDistance(p->distanceOfPoint(k)), p->pointPosition(k), 1e-2f)) << k;
    }
    // Where an open path would clamp to its end, a closed one starts over: 3 m past the full
    // length is 3 m from the start.
    EXPECT_TRUE(near(p->positionAtDistance(length + 3), p->positionAtDistance(3)));
    EXPECT_LT(p->distanceOfPoint(1), p->distanceOfPoint(2));
}

TEST_F(PathSplineTest, MovingAPointRemeasuresThePathAndNullPointsAreLeftOut) {
    SplinePath* p = line();
    ASSERT_NEAR(p->length(), 20, 1e-3f);
    // The second leg becomes the diagonal of a 10 m square, about 14.1 m, so the path is now over
    // 24 m. A length kept from the first measurement would still say 20.
    p->points[2]->setPosition({20, 0, 10});
    EXPECT_GT(p->length(), 22.0f);
    // The list now has four entries with a null at index 1. Points are numbered without it, so
    // point 2 is the entry at index 3, the one just moved.
    p->points.insert(p->points.begin() + 1, nullptr);
    EXPECT_EQ(p->pointCount(), 3);
    EXPECT_TRUE(near(p->pointPosition(2), {20, 0, 10}));
}

// ---------------------------------------------------------------- following

struct EndCase {
    const char* name;
    bool loop;
    Vec3 where;      // after 30 m of travel on the 20 m line
    bool atEnd;
    int startPointEvents;
    int endPointEvents;
};

// googletest calls this to print a case, which gives its name in failure messages where it would
// otherwise dump the bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class PathFollowerEndTest : public PathTest, public testing::WithParamInterface<EndCase> {};

// 60 frames of 0.5 m make 30 m on a 20 m line. Without the loop the follower stays at 20 m and
// onEnd fires once. With it, 10 m remain for the second lap, the start point fires again as that
// lap begins, and onEnd does not fire.
TEST_P(PathFollowerEndTest, StopsAtTheEndOrGoesRoundAgain) {
    const EndCase& c = GetParam();
    PathFollower* f = follower(line(), 4, c.loop);
    countEvents(f, 3);
    int ends = 0;
    f->onEnd.addListener([&ends](const platform::Value&) { ++ends; });
    frames(60);  // 7.5 s at 4 m/s
    EXPECT_TRUE(near(f->transform().position(), c.where));
    EXPECT_EQ(f->isAtEnd(), c.atEnd);
    EXPECT_EQ(ends, c.atEnd ? 1 : 0);
    EXPECT_EQ(reached[0], c.startPointEvents);
    // The looping follower meets point 1 at 10 m and again at 30 m, exactly where the last frame
    // leaves it, so arriving on a point counts as reaching it.
    EXPECT_EQ(reached[1], c.loop ? 2 : 1);
    EXPECT_EQ(reached[2], c.endPointEvents);
}

INSTANTIATE_TEST_SUITE_P(Ends, PathFollowerEndTest,
                         testing::Values(EndCase{"StopAtTheEnd", false, {20, 0, 0}, true, 1, 1},
                                         EndCase{"Loop", true, {10, 0, 0}, false, 2, 1}),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(PathFollowerEndTest, AClosedLoopFiresEachPointOncePerLap) {
    SplinePath* p = path({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    PathFollower* f = follower(p, 8, true);
    countEvents(f, 4);
    // Two and a half laps.
    const int n = static_cast<int>(std::ceil(2.5 * p->length() / (8 * 0.125)));
    // The count is rounded up so that the follower gets to point 2, half-way round, for the third
    // time. Points 0, 1 and 2 are then met on three laps, and point 3, at three quarters, on two.
    frames(n);
    EXPECT_EQ(reached, (std::vector<int>{3, 3, 3, 2}));
}

TEST_F(PathTest, PauseHoldsTheFollowerAndResumeStartsItAgain) {
    PathFollower* f = follower(line(), 4, false);
    frames(4);
    EXPECT_TRUE(near(f->transform().position(), {2, 0, 0}));
    f->Pause();
    EXPECT_TRUE(f->isPaused());
    frames(8);
    EXPECT_TRUE(near(f->transform().position(), {2, 0, 0}));
    f->Resume();
    EXPECT_FALSE(f->isPaused());
    // One frame adds 0.5 m to the 2 m from before the pause. The eight paused frames are not made
    // up for.
    frames(1);
    EXPECT_TRUE(near(f->transform().position(), {2.5f, 0, 0}));
}

TEST_F(PathTest, PauseForResumesByItselfAfterThatMuchTime) {
    PathFollower* f = follower(line(), 4, false);
    frames(2);
    f->PauseFor(0.5f);
    // Half a second is exactly four frames. The follower does not move in the frame that ends the
    // pause, only in the one after it.
    frames(4);
    EXPECT_TRUE(near(f->transform().position(), {1, 0, 0}));
    EXPECT_FALSE(f->isPaused()) << "the pause ended with the fourth frame";
    frames(1);
    EXPECT_TRUE(near(f->transform().position(), {1.5f, 0, 0}));
}

TEST_F(PathTest, ADisabledFollowerStaysPut) {
    PathFollower* f = follower(line(), 4, false);
    frames(4);
    f->setEnabled(false);
    frames(8);
    EXPECT_TRUE(near(f->transform().position(), {2, 0, 0}));
    f->setEnabled(true);
    frames(1);
    EXPECT_TRUE(near(f->transform().position(), {2.5f, 0, 0}));
}

// The path runs towards -z because an unturned object faces +z. On a path the other way, both
// followers would look the same.
TEST_F(PathTest, ItFacesTheWayItGoesUnlessToldNotTo) {
    PathFollower* turning = follower(path({{0, 0, 0}, {0, 0, -10}}), 1, false);
    PathFollower* steady = follower(path({{0, 0, 0}, {0, 0, -10}}), 1, false);
    steady->orientToPath = false;
    frames(2);
    EXPECT_TRUE(near(turning->transform().forward(), {0, 0, -1}));
    EXPECT_TRUE(near(steady->transform().forward(), {0, 0, 1}));
}

// The start point's event waits for the first movement: three paused frames fire nothing, the
// first moving frame fires it, and the next does not repeat it.
TEST_F(PathTest, TheStartPointCountsWhenTheFollowerFirstMoves) {
    PathFollower* f = follower(line(), 4, false);
    countEvents(f, 3);
    f->Pause();
    frames(3);
    EXPECT_EQ(reached[0], 0);
    f->Resume();
    frames(1);
    EXPECT_EQ(reached[0], 1);
    frames(1);
    EXPECT_EQ(reached[0], 1);
}

// ---------------------------------------------------------------- bound through scene data

class PathSceneTest : public PackageTest {
protected:
    // The base SetUp registers the component types, so it must run before the scene that uses them
    // is loaded.
    void SetUp() override {
        PackageTest::SetUp();
        scenes = std::make_unique<platform::SceneManager>(*world, CC_TEST_DATA_DIR);
        scenes->loadBuildList();
        scenes->loadNow("Guard");
    }
    void TearDown() override {
        // The manager was given the world by reference, so it is let go before the base class
        // tears down.
        scenes.reset();
        PackageTest::TearDown();
    }
    TriggerParkingProbe* probe(const char* object) {
        return world->find(object)->getComponent<TriggerParkingProbe>();
    }
    Vec3 at(const char* object) { return world->find(object)->transform().position(); }
    std::unique_ptr<platform::SceneManager> scenes;
};

TEST_F(PathSceneTest, TheGuardsEventsCallTheParkingTriggerAtTheirPointsOnEveryLap) {
    auto* square = world->find("/Square")->getComponent<SplinePath>();
    ASSERT_NE(square, nullptr);
    // Just past point 1 on the second lap, at 5 m/s.
    const double distance = square->length() + square->distanceOfPoint(1) + 0.5;
    // A frame covers 0.625 m, so rounding up leaves the guard at most about 1.1 m past point 1,
    // well before the next event.
    frames(static_cast<int>(std::ceil(distance / (5 * 0.125))));

    TriggerParkingProbe* parking = probe("/Parking");
    // Point 1 carries two calls, made in this order, and point 2 has none. The "Pause(2)" is only
    // noted by the probe and does not hold the guard, so the travel distance needs no allowance
    // for it.
    const std::vector<std::string> expected = {"Arrive(0)", "Pause(2)", "Arrive(1)", "FinishSecurityScan",
                                               "Arrive(0)", "Pause(2)", "Arrive(1)"};
    ASSERT_EQ(parking->names(), expected);
    // Where the guard stood at each call, S1 twice for its two calls. Frame steps rarely end on a
    // point, so these match only if the guard is put on the point while its events run.
    const Vec3 where[] = {at("/Square/S0"), at("/Square/S1"), at("/Square/S1"), at("/Square/S3"),
                          at("/Square/S0"), at("/Square/S1"), at("/Square/S1")};
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_TRUE(near(parking->calls[k].where, where[k])) << "call " << k << ", " << expected[k];
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(PathSceneTest, AnEventThatPausesTheFollowerLeavesItOnThePointAndStillRunsTheRest) {
    auto* runner = world->find("/Runner")->getComponent<PathFollower>();
    ASSERT_NE(runner, nullptr);
    frames(40);  // 3 m/s: 15 m of travel were it not for the pause at point 1 (10 m)
    EXPECT_TRUE(runner->isPaused());
    // Steps of 0.375 m would carry the runner from 9.75 to 10.125 m in the 27th frame. The pause
    // holds it at 10 m, and the rest of that step is dropped.
    EXPECT_TRUE(near(at("/Runner"), {10, 0, 0}));
    TriggerParkingProbe* booth = probe("/Booth");
    ASSERT_EQ(booth->names(), std::vector<std::string>{"Arrive(1)"});
    EXPECT_TRUE(near(booth->calls[0].where, {10, 0, 0}));

    runner->Resume();
    frames(40);
    EXPECT_TRUE(runner->isAtEnd());
    EXPECT_TRUE(near(at("/Runner"), {20, 0, 0}));
    // Resuming on point 1 does not fire its event again, so the list goes straight on to point 2
    // and then to the call made at the end.
    const std::vector<std::string> expected = {"Arrive(1)", "Arrive(2)", "FinishSecurityScan"};
    EXPECT_EQ(booth->names(), expected);
    EXPECT_TRUE(near(booth->calls[2].where, {20, 0, 0})) << "onEnd runs where it stopped";
}

}  // namespace
}  // namespace packagetest

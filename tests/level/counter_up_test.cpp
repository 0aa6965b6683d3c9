// The level's elapsed-time clock: it adds up game time until stopped, and its two formats.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "level/counter_up.h"
#include "platform/core/world.h"
#include "tests/support/game_world_fixture.h"

namespace {

// Checks how a clock component folds its accumulated seconds into minutes and formats the result,
// and how it gathers game time frame by frame. The format tests write the clock's fields directly
// after make() and run no frame, so the formatting calls alone change them. The counting test
// steps the world instead, and the last test reseeds the world's random source before each new
// clock.
class CounterUpTest : public testsupport::GameWorldFixture {
protected:
    CounterUp* make() { return world->createObject("Clock")->addComponent<CounterUp>(); }
};

struct Format {
    float seconds;
    float third;
    const char* time;
    const char* event;
    int minutes;
    float secondsAfter;
};
void PrintTo(const Format& f, std::ostream* os) { *os << f.time; }

class CounterUpFormatTest : public CounterUpTest, public testing::WithParamInterface<Format> {};

TEST_P(CounterUpFormatTest, FoldsMinutesOutOfTheSecondsAndPadsEachGroup) {
    const Format f = GetParam();
    CounterUp* clock = make();
    clock->secondsCount = f.seconds;
    clock->MiliSecondCount = f.third;
    EXPECT_EQ(clock->GetTime(), f.time);
    EXPECT_EQ(clock->timer, f.time);
    EXPECT_EQ(clock->minuteCount, f.minutes);
    EXPECT_NEAR(clock->secondsCount, f.secondsAfter, 1e-3);
    // GetTime() has already moved the whole minutes out of secondsCount, so this second call must
    // build on the stored minuteCount: 125.4 has become 2 and 5.4, and still reads 02:05.
    EXPECT_EQ(clock->GetTimeForEvent(), f.event) << "formatting again gives the same time";
    EXPECT_EQ(clock->timer, f.event);
}

// 3725 seconds is 62 * 60 + 5, and the minutes are not folded into hours. A third group of 100 is
// shown as it stands, and 42.6 loses its fraction.
INSTANTIATE_TEST_SUITE_P(Times, CounterUpFormatTest,
                         testing::Values(Format{125.4f, 0, "02:05:00", "02:05", 2, 5.4f},
                                         Format{61.9f, 0, "01:01:00", "01:01", 1, 1.9f},
                                         Format{5.7f, 7, "00:05:07", "00:05", 0, 5.7f},
                                         Format{0, 0, "00:00:00", "00:00", 0, 0},
                                         Format{59.99f, 42.6f, "00:59:42", "00:59", 0, 59.99f},
                                         Format{3725, 100, "62:05:100", "62:05", 62, 5}),
                         [](const testing::TestParamInfo<Format>& info) {
                             std::string name = info.param.time;
                             // Test names cannot hold colons, so 02:05:00 becomes Shows020500.
                             std::erase(name, ':');
                             return "Shows" + name;
                         });

TEST_F(CounterUpTest, CountsGameTimeUntilStoppedAndStandsStillAtTimeScaleZero) {
    CounterUp* clock = make();
    // The first frame overwrites both values, so they have to be set before it.
    clock->stopTimer = true;
    clock->timer = "left over";
    frame();
    EXPECT_FALSE(clock->stopTimer) << "a new clock runs";
    EXPECT_EQ(clock->timer, "");
    seconds(60);
    world->setTimeScale(0);
    seconds(10);
    world->setTimeScale(1);
    // The frame() above already counted one frame, so the total is kFrame + 60 + 1.9 - kFrame =
    // 61.9.
    seconds(1.9 - kFrame);
    clock->stopTimer = true;
    seconds(5);
    EXPECT_NEAR(clock->secondsCount, 61.9, 0.01);
    EXPECT_EQ(clock->GetTime(), "01:01:00");
}

TEST_F(CounterUpTest, AnOutOfRangeThirdGroupIsDrawnOnceAndKept) {
    int draws = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        world->random().setSeed(seed);
        CounterUp* clock = make();
        clock->secondsCount = 12;
        clock->MiliSecondCount = 150;
        const std::string first = clock->GetTime();
        ASSERT_GE(clock->MiliSecondCount, 0);
        ASSERT_LE(clock->MiliSecondCount, 99);
        ASSERT_EQ(first.size(), 8u) << first;
        EXPECT_EQ(first.substr(0, 6), "00:12:");
        EXPECT_EQ(clock->GetTime(), first) << "the drawn value stays";
        // A draw of 0 is legal, so the test asks for more than 30 of 40 and not for all of them.
        draws += clock->MiliSecondCount != 0;
    }
    EXPECT_GT(draws, 30) << "the value comes from the random source, not a constant";
}

}  // namespace

// Reading the autopilot's line and judging a level's run by it.

#include <gtest/gtest.h>

#include <sstream>

#include "tools/sweep/autopilot_report.h"
#include "tools/sweep/sweep_report.h"

namespace {

using sweep::AutopilotReport;
using sweep::LevelRun;
using sweep::Outcome;

// Literal text goes through the line parser and the output scanner, and hand-built runs go through
// the judge. The parser accepts a whole well-formed line or gives nothing, so a caller never gets
// a half-filled report. The scanner picks one report out of a program's mixed output. The judge
// then weighs that report against how the process ended: exit code, signal and timeout can each
// overrule what the report says.
TEST(AutopilotReport, ReadsBothKindsOfLine) {
    const auto done = sweep::parseAutopilotLine(
        "autopilot: level 7 series 0 finished: game time 41.3 s, reference 38.0 s, coins 120, attempts 1");
    ASSERT_TRUE(done);
    EXPECT_EQ(done->level, 7);
    EXPECT_EQ(done->series, 0);
    EXPECT_TRUE(done->finished);
    EXPECT_DOUBLE_EQ(done->gameTime, 41.3);
    EXPECT_DOUBLE_EQ(done->reference, 38.0);
    EXPECT_EQ(done->coins, 120);
    EXPECT_EQ(done->attempts, 1);

    // The reason holds commas, brackets and a number of its own, so splitting the line at commas
    // would break it. It must come back whole, without the comma that ends it.
    const auto stuck = sweep::parseAutopilotLine(
        "autopilot: level 12 series 1 not finished: stuck at (12.3, 4.0, -88.1) heading to checkpoint 3 (Checkpoint3), "
        "game time 76.0 s, reference 38.0 s, attempts 2");
    ASSERT_TRUE(stuck);
    EXPECT_EQ(stuck->level, 12);
    EXPECT_EQ(stuck->series, 1);
    EXPECT_FALSE(stuck->finished);
    EXPECT_EQ(stuck->stuck, "stuck at (12.3, 4.0, -88.1) heading to checkpoint 3 (Checkpoint3)");
    EXPECT_DOUBLE_EQ(stuck->gameTime, 76.0);
    // An unfinished line names no coins, so the field stays empty; 0 would read as a finished run
    // that collected none.
    EXPECT_FALSE(stuck->coins);
    EXPECT_EQ(stuck->attempts, 2);
}

TEST(AutopilotReport, RefusesLinesThatOnlyLookLikeIt) {
    // In order: an empty line, one cut off after the verdict, one without the reference, a letter
    // for the level, a leading space and an unknown verdict.
    for (const char* line : {
             "",
             "autopilot: level 7 series 0 finished",
             "autopilot: level 7 series 0 finished: game time 41.3 s, coins 120, attempts 1",
             "autopilot: level x series 0 finished: game time 41.3 s, reference 38.0 s, coins 1, attempts 1",
             " autopilot: level 7 series 0 finished: game time 41.3 s, reference 38.0 s, coins 1, attempts 1",
             "autopilot: level 7 series 0 crashed: game time 41.3 s, reference 38.0 s, attempts 1",
         })
        EXPECT_FALSE(sweep::parseAutopilotLine(line)) << line;
}

TEST(AutopilotReport, TheLastReportInTheOutputCounts) {
    // The lines end in \r\n, so a carriage return must not spoil the match. Attempt 1 failed and
    // attempt 2 finished; the later one is returned.
    const auto r = sweep::findAutopilotReport(
        "log line\r\nautopilot: level 1 series 0 not finished: stuck at (1, 2, 3) heading to checkpoint 1 (A), game "
        "time 9.0 s, reference 5.0 s, attempts 1\r\nautopilot: level 1 series 0 finished: game time 8.0 s, reference "
        "5.0 s, coins 3, attempts 2\r\nbye\n");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->finished);
    EXPECT_EQ(r->attempts, 2);
    EXPECT_FALSE(sweep::findAutopilotReport("nothing\nhere\n"));
}

TEST(SweepVerdict, TwiceTheReferenceIsTheLimit) {
    // The reference is fixed at 38, which puts the limit at 76.0 s.
    auto run = [](bool finished, double gameTime, int exitCode, int signal = 0, bool timedOut = false) {
        LevelRun r;
        r.exitCode = exitCode;
        r.signal = signal;
        r.timedOut = timedOut;
        AutopilotReport a;
        a.finished = finished;
        a.gameTime = gameTime;
        a.reference = 38;
        r.report = a;
        return r;
    };
    struct Case {
        LevelRun run;
        Outcome outcome;
    };
    LevelRun silent;
    silent.exitCode = 0;
    // 76.0 is still within the limit and 76.1 is over it. A finished report with exit code 1
    // contradicts itself and counts as no report. Signal 6 outranks a finished report, and a
    // timeout outranks the signal 9 that came with it.
    const Case cases[] = {
        {run(true, 41.3, 0), Outcome::Finished},
        {run(true, 76.0, 0), Outcome::Finished},
        {run(true, 76.1, 0), Outcome::Slow},
        {run(false, 76.0, 1), Outcome::NotFinished},
        {run(true, 41.3, 1), Outcome::NoReport},
        {run(true, 41.3, -1, 6), Outcome::Crashed},
        {run(false, 10, -1, 9, true), Outcome::TimedOut},
        {silent, Outcome::NoReport},
    };
    for (const Case& c : cases) EXPECT_EQ(sweep::judge(c.run), c.outcome) << sweep::outcomeName(c.outcome);
}

}  // namespace

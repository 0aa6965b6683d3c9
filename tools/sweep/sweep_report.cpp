/*
 * Gives each level's run one verdict and prints the sweep's results. The table, the count of
 * finished levels and the reasons all take their verdict from judge, so they agree with one
 * another. printSweepReport writes the table first, then a summary line, then a reason for each
 * run that did not pass, with the command that replays it if a log was kept.
 */
#include "tools/sweep/sweep_report.h"

#include <cstdio>
#include <string>

namespace sweep {

// The order of the tests matters. A run ended by the time limit also carries the signal that
// killed it, so it would count as crashed if the signal were looked at first. The report is read
// only after the test that it exists.
Outcome judge(const LevelRun& run) {
    if (run.timedOut) return Outcome::TimedOut;
    if (run.signal != 0) return Outcome::Crashed;
    if (!run.report) return Outcome::NoReport;
    if (!run.report->finished) return Outcome::NotFinished;
    // A finished run must also have said so with its exit code.
    if (run.exitCode != 0) return Outcome::NoReport;
    // Exactly twice the reference still passes: with a reference of 38.0 s, 76.0 s is finished and
    // 76.1 s is too slow. Wall time plays no part here.
    if (run.report->gameTime > 2 * run.report->reference) return Outcome::Slow;
    return Outcome::Finished;
}

const char* outcomeName(Outcome o) {
    switch (o) {
        case Outcome::Finished: return "finished";
        case Outcome::Slow: return "too slow";
        case Outcome::NotFinished: return "not finished";
        case Outcome::Crashed: return "crashed";
        case Outcome::NoReport: return "no report";
        case Outcome::TimedOut: return "timed out";
    }
    return "?";
}

namespace {

std::string fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Reads the report unchecked for the slow and unfinished cases, which judge returns only when
// there is one. A change to judge has to keep that true.
std::string why(const LevelRun& run) {
    const Outcome o = judge(run);
    switch (o) {
        case Outcome::Finished: return "finished";
        case Outcome::Slow:
            return "finished after " + fixed(run.report->gameTime, 1) + " s of game time, over twice the reference " +
                   fixed(run.report->reference, 1) + " s";
        case Outcome::NotFinished:
            return "not finished" + (run.report->stuck.empty() ? std::string() : ": " + run.report->stuck) +
                   " after " + fixed(run.report->gameTime, 1) + " s of game time";
        case Outcome::Crashed:
            return "crashed (signal " + std::to_string(run.signal) + ")" +
                   (run.lastOutput.empty() ? std::string() : ", last said: " + run.lastOutput);
        case Outcome::NoReport:
            // Two kinds of run end here: one that printed no report, and one whose report says
            // finished although its exit code was not 0. The wording tells them apart.
            return "exit code " + std::to_string(run.exitCode) + " and " +
                   (run.report ? std::string("a finished report") : std::string("no autopilot report")) +
                   (run.lastOutput.empty() ? std::string(", no output") : ", last said: " + run.lastOutput);
        case Outcome::TimedOut: return "timed out after " + fixed(run.wallSeconds, 0) + " s of wall time";
    }
    return "?";
}

}  // namespace

void printSweepReport(std::ostream& out, const std::vector<LevelRun>& runs, int series, double wallSeconds, int jobs,
                      const std::string& game) {
    char line[160];
    // The widths here and in the row format below must stay the same for the columns to line up.
    std::snprintf(line, sizeof line, "%5s  %-12s  %9s  %9s  %5s  %8s\n", "level", "result", "game time", "wall time",
                  "coins", "attempts");
    out << line;
    int finished = 0;
    for (const LevelRun& run : runs) {
        const Outcome o = judge(run);
        if (o == Outcome::Finished) ++finished;
        // A dash marks a value that is not known. Coins can be absent even when there is a report,
        // so they are tested separately.
        const std::string game_t = run.report ? fixed(run.report->gameTime, 1) + " s" : "-";
        const std::string coins = run.report && run.report->coins ? std::to_string(*run.report->coins) : "-";
        const std::string attempts = run.report ? std::to_string(run.report->attempts) : "-";
        std::snprintf(line, sizeof line, "%5d  %-12s  %9s  %9s  %5s  %8s\n", run.level, outcomeName(o), game_t.c_str(),
                      (fixed(run.wallSeconds, 1) + " s").c_str(), coins.c_str(), attempts.c_str());
        out << line;
    }
    out << "sweep: series " << series << ", " << finished << " of " << runs.size()
        << " levels finished within twice their reference time; wall time " << fixed(wallSeconds, 1) << " s with -j "
        << jobs << "\n";
    for (const LevelRun& run : runs) {
        if (passed(run)) continue;
        out << "level " << run.level << ": " << why(run) << "\n";
        if (run.keptLog.empty())
            out << "  no input log was written\n";
        else
            out << "  replay: " << game << " --replay " << run.keptLog << " --window\n";
    }
}

}  // namespace sweep

#pragma once
// One level's run in the sweep, its verdict, and the sweep's table and summary.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/sweep/autopilot_report.h"

namespace sweep {

struct LevelRun {
    int level = 0;
    int exitCode = 0;      // the process's exit code; -1 when a signal ended it
    int signal = 0;        // the signal that ended it, else 0
    bool timedOut = false; // the sweep ended it after its wall-time limit
    double wallSeconds = 0;
    std::optional<AutopilotReport> report;
    std::string keptLog;   // a failed level's input log, where the sweep keeps it ("" when none)
    std::string lastOutput;  // the output's last line, for a run that printed no report
};

enum class Outcome { Finished, Slow, NotFinished, Crashed, NoReport, TimedOut };

// Passes only when finished within twice the reference game time.
Outcome judge(const LevelRun& run);
const char* outcomeName(Outcome o);
inline bool passed(const LevelRun& run) { return judge(run) == Outcome::Finished; }

// The table (level, result, game time, wall time, coins, attempts), the summary line and, for
// each failed level, why, and the command that replays its log. `game` is the executable the
// replay command names.
void printSweepReport(std::ostream& out, const std::vector<LevelRun>& runs, int series, double wallSeconds, int jobs,
                      const std::string& game);

}  // namespace sweep

#pragma once
// AutopilotReport: the one line an --autopilot run prints about its level, read back.
//   autopilot: level 7 series 0 finished: game time 41.3 s, reference 38.0 s, coins 120, attempts 1
//   autopilot: level 7 series 0 not finished: stuck at (12.3, 4.0, -88.1) heading to checkpoint 3
//     (Checkpoint3), game time 76.0 s, reference 38.0 s, attempts 2
// (the second on one line).

#include <optional>
#include <string>
#include <string_view>

namespace sweep {

struct AutopilotReport {
    int level = 0;
    int series = 0;
    bool finished = false;
    double gameTime = 0;
    double reference = 0;
    std::optional<int> coins;  // finished runs say how many
    int attempts = 0;
    std::string stuck;  // not finished: "stuck at (...) heading to checkpoint 3 (Checkpoint3)"
};

// The report in a run's output (the last autopilot line, where there are several); nothing
// when no line reads as one.
std::optional<AutopilotReport> findAutopilotReport(std::string_view output);
std::optional<AutopilotReport> parseAutopilotLine(std::string_view line);

}  // namespace sweep

// A whole level played headless by its scenario script (tests/scenarios/level/whole_level.scn):
// from the objective panel, driving level 2 by input through the checkpoint and the bend to the
// finish, to the results counted up and the game frozen behind them. What comes before (the
// start-up scene, the menu's hand-over, the gameplay scene's load) runs untimed in a fresh
// session each time: loading is bench_gameplay_load's. "x_real_time" is the game seconds played
// per second of wall time (goal: at least 500).
//
//     build/release/bench/bench_level_play --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/game/options.h"
#include "app/game/session.h"
#include "app/scenario/script.h"
#include "platform/core/log.h"

namespace {

const std::string kScript = std::string(CC_SOURCE_DIR) + "/tests/scenarios/level/whole_level.scn";
// The timed part starts with the tap that closes the objective panel and ends before the tap on
// "next", which loads the following level.
const std::string kPlayStarts = "press /GameplayHUD/PanelCanvas/Objective/Ok";
const std::string kPlayEnds = "press /GameplayHUD/PanelCanvas/LevelComplete/Buttons/Next";

struct SplitScript {
    std::string setUp, play;
    double playedSeconds = 0;  // what the play part's `run` and `frames` lines cover
};

SplitScript splitScript() {
    std::ifstream in(kScript);
    SplitScript out;
    std::string line;
    int part = 0;
    double fps = 60;
    while (std::getline(in, line)) {
        if (line.rfind(kPlayStarts, 0) == 0) part = 1;
        if (line.rfind(kPlayEnds, 0) == 0) part = 2;
        if (part == 2) break;
        (part == 0 ? out.setUp : out.play) += line + "\n";
        std::istringstream words(line);
        std::string command;
        double value = 0;
        if (!(words >> command >> value)) continue;
        if (command == "framerate") fps = value;
        if (part == 1 && command == "run") out.playedSeconds += std::ceil(value * fps - 1e-9) / fps;
        if (part == 1 && command == "frames") out.playedSeconds += value / fps;
    }
    return out;
}

void BM_PlayWholeLevel(benchmark::State& state) {
    Options options;
    options.headless = true;
    options.logLevel = platform::log::Level::Error;
    options.dataDir = (std::filesystem::temp_directory_path() / ("cc_bench_level_" + std::to_string(::getpid()))).string();
    const SplitScript split = splitScript();
    const scenario::Script setUp = scenario::Script::fromText(kScript, split.setUp);
    const scenario::Script play = scenario::Script::fromText(kScript, split.play);
    std::ostringstream report;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(options.dataDir);
        auto session = std::make_unique<GameSession>(options);
        platform::log::setStderrEnabled(false);
        const bool ready = session->runScript(setUp, report) == 0;
        state.ResumeTiming();
        const bool played = ready && session->runScript(play, report) == 0;
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
        if (!played) {
            state.SkipWithError(("the script failed: " + report.str()).c_str());
            break;
        }
        report.str("");
    }
    state.counters["game_seconds"] = split.playedSeconds;
    state.counters["x_real_time"] = benchmark::Counter(split.playedSeconds, benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_PlayWholeLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

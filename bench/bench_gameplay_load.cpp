// Loading the gameplay scene headless as the game does: every environment, the free-drive
// coins and all 46 mission groups parsed, built and started, with the level controller's
// set-up and the first frame.
//   Cold: the mission and vehicle prefabs read and parsed too (the first load of a run).
//   Warm: the parsed prefabs kept (a replay); the menu is loaded between, outside the timing.
//
//     build/release/bench/bench_gameplay_load --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include "bench/game_scene_load.h"

namespace {

void BM_LoadGamePlayOffroadCold(benchmark::State& state) { benchscenes::loadCold(state, "GamePlayOffroad"); }
BENCHMARK(BM_LoadGamePlayOffroadCold)->Unit(benchmark::kMillisecond);

void BM_LoadGamePlayOffroadWarm(benchmark::State& state) {
    benchscenes::loadWarm(state, "GamePlayOffroad", [](GameSession& session) { session.scenes().loadNow(1); });
}
BENCHMARK(BM_LoadGamePlayOffroadWarm)->Unit(benchmark::kMillisecond);

}  // namespace

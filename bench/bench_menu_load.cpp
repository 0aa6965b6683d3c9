// Loading the menu scene headless as the game does after the splash: the main menu, both level
// lists (92 level buttons from one prefab), the achievements and store panels, the garage and
// the daily window, parsed, built and started, with the first frame.
//   Cold: every prefab file read and parsed (the first visit of a run).
//   Warm: the parsed prefabs kept (a return from a level).
// Goal: at most 100 ms.
//
//     build/release/bench/bench_menu_load --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include "bench/game_scene_load.h"

namespace {

void BM_LoadMenuSceneCold(benchmark::State& state) { benchscenes::loadCold(state, "MenuScene"); }
BENCHMARK(BM_LoadMenuSceneCold)->Unit(benchmark::kMillisecond);

void BM_LoadMenuSceneWarm(benchmark::State& state) { benchscenes::loadWarm(state, "MenuScene"); }
BENCHMARK(BM_LoadMenuSceneWarm)->Unit(benchmark::kMillisecond);

}  // namespace

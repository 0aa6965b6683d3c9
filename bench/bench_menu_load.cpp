// Loading the menu scene headless as the game does after the splash: the main menu, both level
// lists (92 level buttons from one prefab), the achievements and store panels, parsed, built and
// started, with the first frame. The scene is torn down outside the timing.
//   Cold: a fresh scene manager each time, so every prefab file is read and parsed too.
//   Warm: the same scene manager, whose asset cache keeps the parsed prefabs (a return from a
//         level).
// Goal: at most 100 ms.
//
//     build/release/bench/bench_menu_load --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/game/options.h"
#include "app/game/session.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace {

Options benchOptions() {
    Options options;
    options.headless = true;
    options.logLevel = platform::log::Level::Error;
    options.dataDir = (std::filesystem::temp_directory_path() / ("cc_bench_menu_" + std::to_string(::getpid()))).string();
    return options;
}

void BM_LoadMenuSceneCold(benchmark::State& state) {
    const Options options = benchOptions();
    GameSession session(options);
    platform::log::setStderrEnabled(false);
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scenes = std::make_unique<platform::SceneManager>(session.world(), GameSession::defaultContentDir());
        scenes->loadBuildList();
        state.ResumeTiming();
        scenes->loadNow("MenuScene");
        session.world().runFrame(1.0 / 60.0);
        state.PauseTiming();
        objects = session.world().objectCount();
        session.world().clearScene();
        scenes.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_LoadMenuSceneCold)->Unit(benchmark::kMillisecond);

void BM_LoadMenuSceneWarm(benchmark::State& state) {
    const Options options = benchOptions();
    GameSession session(options);
    platform::log::setStderrEnabled(false);
    size_t objects = 0;
    for (auto _ : state) {
        session.scenes().loadNow("MenuScene");
        session.world().runFrame(1.0 / 60.0);
        state.PauseTiming();
        objects = session.world().objectCount();
        session.world().clearScene();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_LoadMenuSceneWarm)->Unit(benchmark::kMillisecond);

}  // namespace

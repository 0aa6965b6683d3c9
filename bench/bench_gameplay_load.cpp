// Loading the gameplay scene headless as the game does: every environment, the free-drive
// coins and all 46 mission groups parsed, built and started, with the level controller's
// set-up (level 1, the tanker) and the first frame. The scene is torn down outside the timing.
//
//     build/release/bench/bench_gameplay_load --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "app/game/options.h"
#include "app/game/session.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace {

void BM_LoadGamePlayOffroad(benchmark::State& state) {
    Options options;
    options.headless = true;
    options.logLevel = platform::log::Level::Error;
    options.dataDir = (std::filesystem::temp_directory_path() / ("cc_bench_gameplay_" + std::to_string(::getpid()))).string();
    GameSession session(options);
    platform::log::setStderrEnabled(false);
    size_t objects = 0;
    for (auto _ : state) {
        session.scenes().loadNow("GamePlayOffroad");
        session.world().runFrame(1.0 / 60.0);
        state.PauseTiming();
        objects = session.world().objectCount();
        session.scenes().loadNow(1);  // the menu, outside the measurement
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_LoadGamePlayOffroad)->Unit(benchmark::kMillisecond);

}  // namespace

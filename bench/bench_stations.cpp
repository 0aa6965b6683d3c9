// The mission stations as a player meets them: each station's own scenario (the trailer hookup of
// level 8, the parking bay's security scan of level 7, the refinery fill of level 3) played
// headless through the real gameplay scene, every frame timed. What counts is the frame time
// while the station holds the truck (the truck hidden for the cut-scene, or held kinematic for
// the scan and the fill): the longest frame in milliseconds ("longest_frame_ms", the hitch a
// player would see) and the mean. The start-up, the scene load and the drive in are not counted.
//
//     build/release/bench/bench_stations --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/game/options.h"
#include "app/game/session.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "level/level_manger.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"

namespace {

using Clock = std::chrono::steady_clock;

struct FrameTimes {
    double longest = 0, total = 0;
    long frames = 0;
    void add(double ms) {
        longest = std::max(longest, ms);
        total += ms;
        ++frames;
    }
    double mean() const { return frames ? total / static_cast<double>(frames) : 0; }
};

// The station has the truck: hidden for the cut-scene, or frozen on its marker.
bool stationHoldsTheTruck() {
    LevelManger* level = LevelManger::instance.get();
    platform::GameObject* truck = level ? level->selectPlayer.get() : nullptr;
    if (!truck) return false;
    if (!truck->activeInHierarchy()) return true;
    const auto* body = truck->getComponent<platform::Rigidbody>();
    return body && body->isKinematic;
}

void playStation(benchmark::State& state, const char* scenario) {
    const scenario::Script script =
        scenario::Script::load(std::string(CC_SOURCE_DIR) + "/tests/scenarios/level/" + scenario);
    Options options;
    options.headless = true;
    options.script = scenario;
    options.logLevel = platform::log::Level::Error;
    options.dataDir =
        (std::filesystem::temp_directory_path() / ("cc_bench_stations_" + std::to_string(::getpid()))).string();
    platform::log::setStderrEnabled(false);
    FrameTimes held;
    for (auto _ : state) {
        std::filesystem::remove_all(options.dataDir);
        GameSession session(options);
        std::ostringstream report;
        Clock::time_point last = Clock::now();
        const int code = session.runScript(script, report, [&](scenario::Runner& runner) {
            runner.setWindow(
                [&] {
                    const Clock::time_point now = Clock::now();
                    if (stationHoldsTheTruck())
                        held.add(std::chrono::duration<double, std::milli>(now - last).count());
                    last = now;
                },
                nullptr);
        });
        if (code != 0) {
            state.SkipWithError((std::string(scenario) + " did not pass:\n" + report.str()).c_str());
            break;
        }
        if (held.frames == 0) {
            state.SkipWithError((std::string(scenario) + ": the station never held the truck").c_str());
            break;
        }
    }
    state.counters["longest_frame_ms"] = held.longest;
    state.counters["mean_frame_ms"] = held.mean();
    state.counters["frames_held"] = static_cast<double>(held.frames);
    std::filesystem::remove_all(options.dataDir);
}

void BM_Hookup(benchmark::State& state) { playStation(state, "hookup_trailer.scn"); }
void BM_ParkingScan(benchmark::State& state) { playStation(state, "parking_scan.scn"); }
void BM_RefineryFill(benchmark::State& state) { playStation(state, "refinery_fill.scn"); }

BENCHMARK(BM_Hookup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ParkingScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_RefineryFill)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

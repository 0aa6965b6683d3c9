#pragma once
// Loading one of the game's own scenes headless, as the game does, with its first frame; the
// scene is torn down outside the timing. Shared by the scene load benchmarks.
//   Cold: a fresh scene manager each time, so every prefab file is read and parsed too.
//   Warm: the same scene manager, whose asset cache keeps the parsed prefabs.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/game/options.h"
#include "app/game/session.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace benchscenes {

inline Options headlessOptions(const std::string& scene) {
    Options options;
    options.headless = true;
    options.logLevel = platform::log::Level::Error;
    options.dataDir =
        (std::filesystem::temp_directory_path() / ("cc_bench_" + scene + "_" + std::to_string(::getpid()))).string();
    return options;
}

inline void loadCold(benchmark::State& state, const std::string& scene) {
    const Options options = headlessOptions(scene);
    GameSession session(options);
    platform::log::setStderrEnabled(false);
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scenes = std::make_unique<platform::SceneManager>(session.world(), GameSession::defaultContentDir());
        scenes->loadBuildList();
        state.ResumeTiming();
        scenes->loadNow(scene);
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

// `between` runs outside the timing after each load (by default the scene is cleared).
inline void loadWarm(benchmark::State& state, const std::string& scene,
                     const std::function<void(GameSession&)>& between = {}) {
    const Options options = headlessOptions(scene);
    GameSession session(options);
    platform::log::setStderrEnabled(false);
    size_t objects = 0;
    for (auto _ : state) {
        session.scenes().loadNow(scene);
        session.world().runFrame(1.0 / 60.0);
        state.PauseTiming();
        objects = session.world().objectCount();
        if (between)
            between(session);
        else
            session.world().clearScene();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    std::filesystem::remove_all(options.dataDir);
}

}  // namespace benchscenes

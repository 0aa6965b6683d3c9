// The gameplay scene's driving frame in a real window at 1280 x 720 (run it under Xvfb on a
// desktop without a GPU: llvmpipe), against the bare GL replay of the same frame.
//
// The game starts from the start-up scene, loads level 1 as the menu hands it over and drives
// it with the throttle held, through the scenario CC_DRIVE_SCRIPT (by default
// tests/scenarios/level/drive_level1.scn) drawn in the window frame by frame. Then, at each
// quality level, where the truck stands:
//
//   BM_GameplayOverBare/<quality>  the engine's frame (World::runFrame, the UI onto the sprite
//                                  batch, present, glFinish) and the bare GLES replay of one
//                                  recorded frame of it (the same passes, draws, sprites and
//                                  copies fed by plain GL calls), alternating frame by frame.
//
//   BM_GameplayAtScale/<percent>   the engine's frame at quality 2 with another render scale,
//                                  to weigh the scales against each other.
//
// Counters: engine_ms and bare_ms (medians, without the swap), swap_ms (the swap after the
// engine's frame), engine_p95_ms, ratio (engine / bare), draws,
// triangles, sprite_draws, scene_w and scene_h (the 3D picture's size at the level's render
// scale). Goals at quality 2: median frame <= 16.7 ms, ratio <= 1.25.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/game/options.h"
#include "app/game/session.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "app/window/ui_bridge.h"
#include "bench/gles_replay.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/gles_device.h"
#include "platform/render/render_system.h"
#include "platform/system/application.h"
#include "platform/system/window.h"
#include "platform/ui/ui_system.h"

namespace {

using benchreplay::BareLoop;
using benchreplay::RecordingDevice;

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

struct Drive {
    std::unique_ptr<platform::Window> window;
    RecordingDevice* device = nullptr;
    Options options;
    std::unique_ptr<GameSession> session;  // before the window's context goes
    UiBridge bridge;
    platform::PixelSize size;
    std::string error;

    ~Drive() {
        session.reset();
        if (!options.dataDir.empty()) std::filesystem::remove_all(options.dataDir);
    }

    bool build() {
        platform::WindowConfig config;
        config.title = "bench_gameplay_frame";
        config.vsync = false;
        config.resizable = false;
        window = platform::Window::open(config, &error);
        if (!window) return false;
        auto gl = platform::GlesDevice::create(&error);
        if (!gl) return false;
        auto recording = std::make_unique<RecordingDevice>(std::move(gl));
        device = recording.get();
        size = window->drawableSize();
        options.headless = true;  // no sound, no store pages opened
        options.logLevel = platform::log::Level::Error;
        options.dataDir = (std::filesystem::temp_directory_path() / ("cc_bench_drive_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(options.dataDir);
        platform::log::setStderrEnabled(false);
        session = std::make_unique<GameSession>(options, std::move(recording), size.width, size.height);

        const char* file = std::getenv("CC_DRIVE_SCRIPT");
        scenario::Script script;
        try {
            script = scenario::Script::load(file && *file ? file : CC_SOURCE_DIR "/tests/scenarios/level/drive_level1.scn");
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
        std::ostringstream out;
        const int code = session->runScript(script, out, [this](scenario::Runner& runner) {
            session->world().setDrawInterval(1);
            runner.setWindow([this] { show(); }, {});
        });
        if (code != 0) {
            error = "the drive script did not pass: " + out.str();
            return false;
        }
        return true;
    }

    void present() {
        bridge.submit(session->ui().drawList(), session->ui().fonts(), session->render().sprites());
        session->render().present(size.width, size.height);
    }
    void show() {
        present();
        window->swap();
    }
    void engineFrame() {
        session->world().runFrame(1.0 / 60);
        present();
        glFinish();
    }
};

Drive* drive() {
    static std::unique_ptr<Drive> shared = [] {
        auto d = std::make_unique<Drive>();
        if (!d->build()) d->session.reset();
        return d;
    }();
    return shared.get();
}

void BM_GameplayOverBare(benchmark::State& state) {
    Drive* d = drive();
    if (!d->session) {
        state.SkipWithError(("no driving frame: " + d->error).c_str());
        return;
    }
    platform::Application::SetQualityLevel(static_cast<int>(state.range(0)));
    for (int k = 0; k < 30; ++k) d->engineFrame();  // the level's targets made, the view settled
    d->device->ops.clear();
    d->device->recording = true;
    d->engineFrame();
    d->device->recording = false;
    BareLoop bare(d->device->gl(), std::move(d->device->ops));
    d->device->ops.clear();

    std::vector<double> engine, plain, swaps;
    for (auto _ : state) {
        double t0 = now();
        d->engineFrame();
        engine.push_back(now() - t0);
        t0 = now();
        d->window->swap();
        swaps.push_back(now() - t0);
        t0 = now();
        bare.frame();
        glFinish();
        plain.push_back(now() - t0);
    }
    const double e = percentile(engine, 0.5), b = percentile(plain, 0.5);
    // What showing a finished frame in the window costs on top (the game swaps every frame).
    state.counters["swap_ms"] = percentile(swaps, 0.5) * 1000;
    const platform::RenderSystem& render = d->session->render();
    state.counters["engine_ms"] = e * 1000;
    state.counters["engine_p95_ms"] = percentile(engine, 0.95) * 1000;
    state.counters["bare_ms"] = b * 1000;
    state.counters["ratio"] = b > 0 ? e / b : 0;
    state.counters["draws"] = render.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(render.stats().triangles);
    state.counters["sprite_draws"] = render.stats().spriteDrawCalls;
    state.counters["scene_w"] = render.sceneWidth();
    state.counters["scene_h"] = render.sceneHeight();
}
BENCHMARK(BM_GameplayOverBare)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_GameplayAtScale(benchmark::State& state) {
    Drive* d = drive();
    if (!d->session) {
        state.SkipWithError(("no driving frame: " + d->error).c_str());
        return;
    }
    platform::Application::SetQualityLevel(2);
    d->session->render().setRenderScale(static_cast<float>(state.range(0)) / 100);
    for (int k = 0; k < 30; ++k) d->engineFrame();
    std::vector<double> engine;
    for (auto _ : state) {
        const double t0 = now();
        d->engineFrame();
        engine.push_back(now() - t0);
    }
    state.counters["engine_ms"] = percentile(engine, 0.5) * 1000;
    state.counters["engine_p95_ms"] = percentile(engine, 0.95) * 1000;
    state.counters["scene_w"] = d->session->render().sceneWidth();
    state.counters["scene_h"] = d->session->render().sceneHeight();
    platform::Application::SetQualityLevel(2);  // the level's own scale again
}
BENCHMARK(BM_GameplayAtScale)->Arg(50)->Arg(67)->Arg(75)->Arg(85)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

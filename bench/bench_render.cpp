// The renderer offscreen at 1280 x 720 (llvmpipe on a desktop without a GPU): a driving scene
// of about 100,000 triangles in about 300 draw calls (terrain chunks, props with materials of
// their own, repeated props drawn instanced, a truck model, smoke) under a HUD-like sprite
// batch of a few dozen quads and four lines of text.
//
//   BM_RenderFrame/<quality>   one engine frame: the world's frame (culling, sorting, batching,
//                              the shadow pass, every camera), composing the sprites, present;
//                              glFinish so the time covers the GPU work.
//   BM_BareGlesFrame           the same GL work replayed with no engine at all: the draw
//                              commands, instance matrices and sprite vertices the engine made
//                              once, fed to the same vertex buffers and shaders by plain GL calls.
//   BM_EngineOverBare/<quality> both, alternating frame by frame; reports the medians and their
//                              ratio (engine / bare).
//
// Counters: median_ms (median frame), draws (mesh and sky draw calls, shadow pass included),
// triangles, sprite_draws. Goals: median frame <= 16.7 ms, ratio <= 1.25.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/driving_test_scene.h"
#include "bench/gles_replay.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/terrain_data.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gles_device.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/model.h"
#include "platform/render/offscreen_context.h"
#include "platform/render/particle_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/render_types.h"
#include "platform/render/terrain.h"
#include "platform/scene/content_files.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

using benchreplay::BareLoop;
using benchreplay::RecordingDevice;

// The scene, the render system and the HUD.
struct Fixture {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<World> world;
    std::unique_ptr<RenderSystem> render;
    RecordingDevice* device = nullptr;
    DrivingTestScene scene;
    std::unique_ptr<ContentFiles> files;
    std::vector<uint8_t> atlas;
    std::string error;

    bool build(int quality) {
        static const bool registered = [] {
            registerCoreTypes(registry());
            registerRenderTypes(registry());
            return true;
        }();
        (void)registered;
        context = OffscreenContext::create(&error);
        if (!context) return false;
        auto gl = GlesDevice::create(&error);
        if (!gl) return false;
        auto rec = std::make_unique<RecordingDevice>(std::move(gl));
        device = rec.get();
        world = std::make_unique<World>();
        render = std::make_unique<RenderSystem>(*world, std::move(rec), kWidth, kHeight);
        render->setQualityLevel(quality);
        files = std::make_unique<ContentFiles>(CC_CONTENT_DIR);

        scene.build(*world, *files);

        // A glyph atlas page of blocky letters.
        atlas.assign(256 * 256, 0);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const int gx = x % 16, gy = y % 16, glyph = (y / 16) * 16 + x / 16;
                atlas[y * 256 + x] = (gx > 2 && gx < 13 && gy > 1 && gy < 14 && ((glyph * 7 + gx / 3 + gy / 3) % 3)) ? 255 : 0;
            }
        for (int k = 0; k < 90; ++k) world->runFrame(1.0 / 60);  // smoke builds up
        return true;
    }


    void hud() {
        SpriteBatch& b = render->sprites();
        b.setAtlasPage(0, 256, 256, atlas, 1);
        for (int k = 0; k < 36; ++k) {
            SpriteStyle s;
            s.color = {1, 1, 1, k % 3 ? 0.6f : 1.0f};
            s.texture = k % 4 == 0 ? "arrow" : (k % 4 == 1 ? "stop" : "");
            b.addQuad(s, {20.0f + (k % 12) * 100, 600.0f + (k / 12) * 36, 80, 30});
        }
        SpriteStyle text;
        text.kind = SpriteKind::Text;
        text.atlasPage = 0;
        std::vector<BatchVertex> glyphs;
        for (int line = 0; line < 4; ++line) {
            glyphs.clear();
            for (int c = 0; c < 32; ++c) {
                const float x = 20.0f + c * 14, y = 20.0f + line * 22;
                const int g = (line * 32 + c) % 256;
                const float u0 = (g % 16) / 16.0f, v0 = (g / 16) / 16.0f, u1 = u0 + 1 / 16.0f, v1 = v0 + 1 / 16.0f;
                const BatchVertex q[6] = {{{x, y}, {u0, v0}}, {{x + 14, y}, {u1, v0}}, {{x + 14, y + 18}, {u1, v1}},
                                          {{x, y}, {u0, v0}}, {{x + 14, y + 18}, {u1, v1}}, {{x, y + 18}, {u0, v1}}};
                glyphs.insert(glyphs.end(), q, q + 6);
            }
            b.add(text, glyphs);
        }
    }

    void engineFrame() {
        world->runFrame(1.0 / 60);
        hud();
        render->present(kWidth, kHeight);
        glFinish();
    }
};

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void reportScene(benchmark::State& state, const Fixture& f) {
    state.counters["draws"] = f.render->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(f.render->stats().triangles);
    state.counters["sprite_draws"] = f.render->stats().spriteDrawCalls;
}

void BM_RenderFrame(benchmark::State& state) {
    Fixture f;
    if (!f.build(static_cast<int>(state.range(0)))) {
        state.SkipWithError(("no OpenGL ES 3 context: " + f.error).c_str());
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const double t0 = now();
        f.engineFrame();
        times.push_back(now() - t0);
    }
    state.counters["median_ms"] = median(times) * 1000;
    reportScene(state, f);
}
BENCHMARK(BM_RenderFrame)->Arg(3)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Records one engine frame, then replays it.
std::unique_ptr<BareLoop> recordBare(Fixture& f) {
    f.device->recording = true;
    f.device->ops.clear();
    f.engineFrame();
    f.device->recording = false;
    return std::make_unique<BareLoop>(f.device->gl(), std::move(f.device->ops));
}

void BM_BareGlesFrame(benchmark::State& state) {
    Fixture f;
    if (!f.build(3)) {
        state.SkipWithError(("no OpenGL ES 3 context: " + f.error).c_str());
        return;
    }
    auto bare = recordBare(f);
    std::vector<double> times;
    for (auto _ : state) {
        const double t0 = now();
        bare->frame();
        glFinish();
        times.push_back(now() - t0);
    }
    state.counters["median_ms"] = median(times) * 1000;
    reportScene(state, f);
}
BENCHMARK(BM_BareGlesFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EngineOverBare(benchmark::State& state) {
    Fixture f;
    if (!f.build(static_cast<int>(state.range(0)))) {
        state.SkipWithError(("no OpenGL ES 3 context: " + f.error).c_str());
        return;
    }
    auto bare = recordBare(f);
    std::vector<double> engine, plain;
    for (auto _ : state) {
        double t0 = now();
        f.engineFrame();
        engine.push_back(now() - t0);
        t0 = now();
        bare->frame();
        glFinish();
        plain.push_back(now() - t0);
    }
    const double e = median(engine), b = median(plain);
    state.counters["engine_ms"] = e * 1000;
    state.counters["bare_ms"] = b * 1000;
    state.counters["ratio"] = b > 0 ? e / b : 0;
    reportScene(state, f);
}
BENCHMARK(BM_EngineOverBare)->Arg(3)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

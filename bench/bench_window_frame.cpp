// The game's frame in a real window at 1280 x 720 (run it under Xvfb on a desktop without a
// GPU: llvmpipe): a driving scene of about 100,000 triangles in about 300 draw calls (terrain
// chunks, props with materials of their own, repeated props drawn instanced, the truck and
// other models, smoke) under a full HUD built from UI components (buttons with labels, gauges,
// the mission texts, a minimap frame), drawn through the UI's draw list and the window loop's
// bridge, presented and swapped with vsync off.
//
//   BM_WindowFrame/<quality>    one loop iteration as the game runs it: World::runFrame through
//                               the frame loop, the UI onto the sprite batch, present, swap.
//   BM_WindowFramePhases/<q>    the same with glFinish after each part, to see what dominates:
//                               world_ms (update, culling, the draws and their rasterising),
//                               present_ms (the HUD composed over the picture and copied to the
//                               window), swap_ms (handing the window's picture to X).
//
// Counters: median_ms, draws, triangles, sprite_draws, ui_items. Goal: median frame <= 16.7 ms.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/window/frame_loop.h"
#include "app/window/ui_bridge.h"
#include "bench/driving_test_scene.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/terrain_data.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/gles_device.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/model.h"
#include "platform/render/particle_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/render_types.h"
#include "platform/render/terrain.h"
#include "platform/scene/content_files.h"
#include "platform/system/window.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"

using namespace platform;

namespace {

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct WindowScene {
    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    std::unique_ptr<Input> input;
    std::unique_ptr<UISystem> ui;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<FrameLoop> frames;
    DrivingTestScene scene;
    std::unique_ptr<ContentFiles> files;
    UiBridge bridge;
    PixelSize size;
    std::string error;

    ~WindowScene() {
        // Everything that holds GL objects goes before the window's context.
        frames.reset();
        if (world) world->clearScene();
        render.reset();
        ui.reset();
        input.reset();
        world.reset();
    }

    bool build(int quality) {
        static const bool registered = [] {
            registerCoreTypes(registry());
            registerRenderTypes(registry());
            registerUiTypes(registry());
            log::setStderrEnabled(false);
            return true;
        }();
        (void)registered;
        WindowConfig config;
        config.title = "bench_window_frame";
        config.vsync = false;
        config.resizable = false;
        window = Window::open(config, &error);
        if (!window) return false;
        auto gl = GlesDevice::create(&error);
        if (!gl) return false;
        size = window->drawableSize();
        world = std::make_unique<World>();
        input = std::make_unique<Input>(*world);
        ui = std::make_unique<UISystem>(*world, *input, Vec2{float(size.width), float(size.height)});
        render = std::make_unique<RenderSystem>(*world, std::move(gl), size.width, size.height);
        render->setQualityLevel(quality);
        files = std::make_unique<ContentFiles>(CC_CONTENT_DIR);
        render->setContentFiles(files.get());
        scene.build(*world, *files);
        hud();
        frames = std::make_unique<FrameLoop>(*world, *input);
        frames->start(now());
        for (int k = 0; k < 90; ++k) frame();  // the smoke builds up, glyphs are rasterised
        return true;
    }

    GameObject* element(GameObject* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position) {
        GameObject* o = world->createObject(name);
        o->transform().setParent(&parent->transform(), false);
        auto* r = o->addComponent<RectTransform>();
        r->anchorMin = r->anchorMax = anchor;
        r->sizeDelta = size;
        r->setAnchoredPosition(position);
        return o;
    }

    Text* label(GameObject* parent, const char* text, int fontSize, Color color) {
        GameObject* o = element(parent, "Label", {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* r = o->getComponent<RectTransform>();
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        auto* t = o->addComponent<Text>();
        t->text = text;
        t->fontSize = fontSize;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = color;
        return t;
    }

    // What the driving screen shows: pedals, steering and camera buttons with labels, the
    // speed and fuel gauges, the mission panel, coins and timer, a minimap frame.
    void hud() {
        GameObject* canvas = world->createObject("Hud");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>();
        const char* buttons[] = {"BRAKE", "GAS", "LEFT", "RIGHT", "HORN", "CAM", "PAUSE", "LIGHTS", "HITCH", "REVERSE"};
        const Vec2 spots[] = {{-760, -380}, {760, -380}, {-860, -200}, {-660, -200}, {560, -200},
                              {860, 420}, {-860, 440}, {660, -200}, {760, -60}, {560, -380}};
        for (size_t k = 0; k < std::size(buttons); ++k) {
            GameObject* b = element(canvas, buttons[k], {0.5f, 0.5f}, {170, 120}, spots[k]);
            b->addComponent<Image>()->color = {0.1f, 0.1f, 0.12f, 0.6f};
            GameObject* icon = element(b, "Icon", {0.5f, 0.5f}, {60, 60}, {0, 20});
            auto* raw = icon->addComponent<RawImage>();
            raw->texture = k % 2 ? "arrow" : "stop";
            label(b, buttons[k], 30, Color::white());
        }
        // Gauges: a frame, a filled bar and a readout each.
        const char* gauges[] = {"87 km/h", "FUEL 64%", "OIL 3,200 L"};
        for (int k = 0; k < 3; ++k) {
            GameObject* g = element(canvas, "Gauge", {0.5f, 0}, {360, 60}, {-420.0f + k * 420, 60});
            g->addComponent<Image>()->color = {0, 0, 0, 0.5f};
            GameObject* bar = element(g, "Bar", {0.5f, 0.5f}, {340, 40}, {0, 0});
            auto* fill = bar->addComponent<Image>();
            fill->color = {0.95f, 0.7f, 0.2f, 0.9f};
            fill->type = ImageType::Filled;
            fill->fillAmount = 0.3f + 0.2f * k;
            label(g, gauges[k], 34, Color::white());
        }
        GameObject* panel = element(canvas, "Mission", {0.5f, 1}, {900, 150}, {0, -110});
        panel->addComponent<Image>()->color = {0.05f, 0.1f, 0.15f, 0.7f};
        label(panel, "Deliver the crude oil to the refinery\nCheckpoint 3 of 7  -  1.2 km", 40, {1, 0.85f, 0.3f, 1});
        GameObject* coins = element(canvas, "Coins", {1, 1}, {260, 70}, {-160, -60});
        coins->addComponent<Image>()->color = {0, 0, 0, 0.5f};
        label(coins, "12,480", 44, {1, 0.9f, 0.2f, 1});
        GameObject* timer = element(canvas, "Timer", {0, 1}, {260, 70}, {160, -60});
        timer->addComponent<Image>()->color = {0, 0, 0, 0.5f};
        label(timer, "02:47", 44, Color::white());
        GameObject* map = element(canvas, "Minimap", {1, 1}, {300, 300}, {-200, -280});
        map->addComponent<Image>()->color = {0, 0, 0, 0.8f};
        element(map, "View", {0.5f, 0.5f}, {280, 280}, {0, 0})->addComponent<RawImage>()->texture = "checker";
    }

    void frame() {
        frames->runFrame(now());
        bridge.submit(ui->drawList(), ui->fonts(), render->sprites());
        render->present(size.width, size.height);
        window->swap();
    }
};

void report(benchmark::State& state, WindowScene& s, const std::vector<double>& times) {
    state.counters["median_ms"] = median(times) * 1000;
    state.counters["draws"] = s.render->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(s.render->stats().triangles);
    state.counters["sprite_draws"] = s.render->stats().spriteDrawCalls;
    state.counters["ui_items"] = static_cast<double>(s.ui->drawList().items.size());
    state.counters["quality"] = s.render->qualityLevel();
}

void BM_WindowFrame(benchmark::State& state) {
    WindowScene s;
    if (!s.build(static_cast<int>(state.range(0)))) {
        state.SkipWithError(("no window with OpenGL ES 3: " + s.error).c_str());
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const double t0 = now();
        s.frame();
        times.push_back(now() - t0);
    }
    report(state, s, times);
}
BENCHMARK(BM_WindowFrame)->Arg(2)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_WindowFramePhases(benchmark::State& state) {
    WindowScene s;
    if (!s.build(static_cast<int>(state.range(0)))) {
        state.SkipWithError(("no window with OpenGL ES 3: " + s.error).c_str());
        return;
    }
    std::vector<double> world, present, swap, total;
    for (auto _ : state) {
        const double t0 = now();
        s.frames->runFrame(now());
        glFinish();
        const double t1 = now();
        s.bridge.submit(s.ui->drawList(), s.ui->fonts(), s.render->sprites());
        s.render->present(s.size.width, s.size.height);
        glFinish();
        const double t2 = now();
        s.window->swap();
        const double t3 = now();
        world.push_back(t1 - t0);
        present.push_back(t2 - t1);
        swap.push_back(t3 - t2);
        total.push_back(t3 - t0);
    }
    report(state, s, total);
    state.counters["world_ms"] = median(world) * 1000;
    state.counters["present_ms"] = median(present) * 1000;
    state.counters["swap_ms"] = median(swap) * 1000;
}
BENCHMARK(BM_WindowFramePhases)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

// Scattered scenery: 5,000 trees (the game's four-part tree, a one-part far model beyond 80 m)
// spread over the 920 x 920 m the level routes use, drawn by one ScatterRenderer.
//
//   BM_ScatterFrame/<view>   one world frame on the null device with the shadow pass: the
//                            render system collects, culls, batches and hands the draws over.
//                            View 0 stands in the middle looking along the ground (most cells
//                            left out), view 1 looks down on the field from 400 m up (most
//                            cells in view, the farthest beyond the draw distance).
//   BM_ScatterLoad           loading a scene file with the object and its 5,000 instances
//                            (parse, build, start) and building its cells at the first frame.
//
// Counters: draws (device draw calls), instances (copies drawn, parts counted), cells,
// memory_kB (what the renderer keeps for its cells).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "app/game/game_types.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/model.h"
#include "platform/render/null_device.h"
#include "platform/render/render_system.h"
#include "platform/render/scatter_renderer.h"
#include "platform/scene/scene_manager.h"

using namespace platform;

namespace {

constexpr int kTrees = 5000;

// A scene of one scatter object; the tree from the game's content, a far model of its own.
std::filesystem::path writeContent() {
    static std::filesystem::path dir;
    static std::once_flag once;
    std::call_once(once, [] {
        dir = std::filesystem::temp_directory_path() / ("cc_bench_scatter_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "models");
        std::filesystem::copy_file(std::filesystem::path(CC_CONTENT_DIR) / "models/tree.json", dir / "models/tree.json",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(dir / "models/tree_far.json") << R"({"name": "Far tree", "materials": {"leaves": {"color": "#3E7A35"}},
            "parts": [{"name": "Crown", "primitive": "cone", "size": [3.6, 7, 3.6], "position": [0, 3.5, 0],
                       "material": "leaves"}]})";
        std::ofstream(dir / "build.json") << R"({"scenes": [{"name": "Empty", "file": "scenes/empty.json"},
                                                          {"name": "Forest", "file": "scenes/forest.json"}]})";
        std::ofstream(dir / "scenes/empty.json") << R"({"objects": []})";
        std::ofstream out(dir / "scenes/forest.json");
        out << "{\"name\": \"Forest\", \"objects\": [\n"
            << "{\"name\": \"Trees\", \"components\": [{\"type\": \"ScatterRenderer\", \"fields\": {"
            << "\"model\": \"model:models/tree.json\", \"lodModel\": \"model:models/tree_far.json\", \"instances\": [\n";
        Random random(12);
        for (int k = 0; k < kTrees; ++k)
            out << (k ? ",\n" : "") << "{\"position\": [" << random.range(-460.0f, 460.0f) << ", 0, "
                << random.range(-460.0f, 460.0f) << "], \"yaw\": " << random.range(0.0f, 360.0f)
                << ", \"scale\": " << random.range(0.8f, 1.3f) << "}";
        out << "]}}]},\n"
            << "{\"name\": \"Camera\", \"transform\": {\"position\": [0, 3, 0]}, \"components\": [{\"type\": \"Camera\", "
            << "\"fields\": {\"farClip\": 2000}}]},\n"
            << "{\"name\": \"Sun\", \"transform\": {\"rotation\": [50, 30, 0]}, \"components\": [{\"type\": \"Light\"}]}\n]}\n";
    });
    return dir;
}

struct Forest {
    Forest() {
        registerGameTypes();
        log::setStderrEnabled(false);
        scenes.loadBuildList();
    }
    World world;
    SceneManager scenes{world, writeContent()};
};

void BM_ScatterFrame(benchmark::State& state) {
    Forest forest;
    forest.scenes.loadNow("Forest");
    World& world = forest.world;
    auto device = std::make_unique<NullDevice>();
    NullDevice* null = device.get();
    RenderSystem render(world, std::move(device), 1280, 720);
    if (state.range(0) == 1) {
        GameObject* eye = world.find("Camera");
        eye->transform().setPosition({0, 400, -350});
        eye->transform().setEulerAngles({50, 0, 0});
    }
    world.runFrame(1.0 / 60);
    const auto* scatter = world.find("Trees")->getComponent<ScatterRenderer>();
    for (auto _ : state) world.runFrame(1.0 / 60);
    uint64_t instances = 0;
    for (const auto& d : null->frame().draws) instances += d.instanceCount;
    state.counters["draws"] = static_cast<double>(null->frame().draws.size());
    state.counters["instances"] = static_cast<double>(instances);
    state.counters["cells"] = scatter->cellCount();
    state.counters["memory_kB"] = static_cast<double>(scatter->memoryBytes()) / 1024.0;
}
BENCHMARK(BM_ScatterFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ScatterLoad(benchmark::State& state) {
    Forest forest;
    auto device = std::make_unique<NullDevice>();
    RenderSystem render(forest.world, std::move(device), 1280, 720);
    for (auto _ : state) {
        forest.scenes.loadNow("Forest");
        forest.world.runFrame(1.0 / 60);
        state.PauseTiming();
        forest.scenes.loadNow("Empty");
        state.ResumeTiming();
    }
    state.counters["instances"] = kTrees;
}
BENCHMARK(BM_ScatterLoad)->Unit(benchmark::kMillisecond);

}  // namespace

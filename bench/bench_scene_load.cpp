// Parsing and building a 10,000-object scene file (a generated level: groups of props with
// a component each, transforms and references).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "app/game/game_types.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace {

class Prop : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Prop>& t) {
        t.field("reward", &Prop::reward)
            .field("speed", &Prop::speed)
            .field("label", &Prop::label)
            .field("next", &Prop::next);
    }

    int reward = 0;
    float speed = 0;
    std::string label;
    platform::Ref<platform::GameObject> next;
};

std::filesystem::path writeContent() {
    static std::filesystem::path dir;
    static std::once_flag once;
    std::call_once(once, [] {
        platform::registry().component<Prop>("BenchProp");
        dir = std::filesystem::temp_directory_path() / ("cc_bench_scene_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json") << R"({"scenes": [{"name": "Empty", "file": "scenes/empty.json"},
                                                          {"name": "Big", "file": "scenes/big.json"}]})";
        std::ofstream(dir / "scenes/empty.json") << R"({"objects": []})";
        std::ofstream out(dir / "scenes/big.json");
        out << "{\"name\": \"Big\", \"objects\": [\n";
        const int groups = 100, perGroup = 99;
        for (int g = 0; g < groups; ++g) {
            out << (g ? ",\n" : "") << "{\"name\": \"Group" << g << "\", \"id\": \"g" << g
                << "\", \"transform\": {\"position\": [" << g * 10 << ", 0, 0]}, \"children\": [";
            for (int k = 0; k < perGroup; ++k) {
                out << (k ? "," : "") << "{\"name\": \"Prop" << k << "\", \"id\": \"p" << g << "_" << k
                    << "\", \"tag\": \"coin\", \"transform\": {\"position\": [" << k << ", 1, 2], "
                    << "\"rotation\": [0, " << k * 3 << ", 0]}";
                if (k % 2 == 0)
                    out << ", \"components\": [{\"type\": \"BenchProp\", \"fields\": {\"reward\": " << k
                        << ", \"speed\": 1.5, \"label\": \"prop\", \"next\": \"#g" << g << "\"}}]";
                out << "}";
            }
            out << "]}";
        }
        out << "\n]}\n";
    });
    return dir;
}

void BM_ParseAndBuildTenThousandObjects(benchmark::State& state) {
    registerGameTypes();
    platform::log::setStderrEnabled(false);
    const auto dir = writeContent();
    platform::World world;
    platform::SceneManager scenes(world, dir);
    scenes.loadBuildList();
    for (auto _ : state) {
        scenes.loadNow(1);
        state.PauseTiming();
        scenes.loadNow(0);  // tear down outside the measurement
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ParseAndBuildTenThousandObjects)->Unit(benchmark::kMillisecond);

}  // namespace

// Parsing and building a 10,000-object scene file (a generated level: groups of props with
// a component each, transforms and references), and scenes of many root objects (25,000 and
// 100,000), loaded and torn down.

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

// Every object a root, as a flat level file lays out its props; every other one refers to the
// root before it by path.
void writeManyRoots(const std::filesystem::path& file, int roots) {
    std::ofstream out(file);
    out << "{\"name\": \"Roots\", \"objects\": [\n";
    for (int k = 0; k < roots; ++k) {
        out << (k ? ",\n" : "") << "{\"name\": \"Root" << k << "\", \"tag\": \"coin\", \"transform\": {\"position\": ["
            << k % 100 << ", 0, " << k / 100 << "]}";
        if (k % 2 == 1)
            out << ", \"components\": [{\"type\": \"BenchProp\", \"fields\": {\"reward\": " << k
                << ", \"next\": \"/Root" << k - 1 << "\"}}]";
        out << "}";
    }
    out << "\n]}\n";
}

std::filesystem::path writeContent() {
    static std::filesystem::path dir;
    static std::once_flag once;
    std::call_once(once, [] {
        registerGameTypes();  // the engine's types first: BenchProp is a Component
        platform::registry().component<Prop>("BenchProp");
        dir = std::filesystem::temp_directory_path() / ("cc_bench_scene_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json") << R"({"scenes": [{"name": "Empty", "file": "scenes/empty.json"},
                                                          {"name": "Big", "file": "scenes/big.json"},
                                                          {"name": "Roots25000", "file": "scenes/roots_25000.json"},
                                                          {"name": "Roots100000", "file": "scenes/roots_100000.json"}]})";
        for (int roots : {25000, 100000})
            writeManyRoots(dir / ("scenes/roots_" + std::to_string(roots) + ".json"), roots);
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

// The many-roots scenes of the benchmark content: build index 2 holds 25,000 roots, index 3
// 100,000 (the benchmark's argument).
struct ManyRoots {
    explicit ManyRoots(const benchmark::State& state) : index(state.range(0) == 25000 ? 2 : 3) {
        platform::log::setStderrEnabled(false);
        scenes.loadBuildList();
    }
    platform::World world;
    platform::SceneManager scenes{world, writeContent()};
    int index;
};

// Loading a scene of many roots: parse, build, attach and start them.
void BM_LoadManyRoots(benchmark::State& state) {
    ManyRoots many(state);
    for (auto _ : state) {
        many.scenes.loadNow(many.index);
        state.PauseTiming();
        many.scenes.loadNow(0);
        state.ResumeTiming();
    }
    state.counters["roots"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LoadManyRoots)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Replacing a scene of many roots with an empty one: every root destroyed.
void BM_TearDownManyRoots(benchmark::State& state) {
    ManyRoots many(state);
    for (auto _ : state) {
        state.PauseTiming();
        many.scenes.loadNow(many.index);
        state.ResumeTiming();
        many.scenes.loadNow(0);
    }
}
BENCHMARK(BM_TearDownManyRoots)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

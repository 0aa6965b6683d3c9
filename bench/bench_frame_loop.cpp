// One frame of the loop with 1,000 components that have a per-frame hook among 10,000 scene
// objects (the rest have only a transform or a component without per-frame work).

#include <benchmark/benchmark.h>

#include "app/game/game_types.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace {

class Spinner : public platform::Component {
public:
    float angle = 0;
    void update() override { angle += 0.5f; }
};

class Idle : public platform::Component {
public:
    int value = 0;
};

void BM_FrameWithThousandUpdaters(benchmark::State& state) {
    registerGameTypes();
    platform::log::setStderrEnabled(false);
    platform::World world;
    // 100 roots with 99 descendants each, in chains of a few levels.
    for (int r = 0; r < 100; ++r) {
        platform::GameObject* root = world.createObject("Root" + std::to_string(r));
        platform::Transform* parent = &root->transform();
        for (int k = 0; k < 99; ++k) {
            platform::GameObject* o = world.createDetached("Node", parent);
            if (k % 10 == 0) o->addComponent<Spinner>();
            else if (k % 3 == 0) o->addComponent<Idle>();
            parent = k % 4 == 3 ? &root->transform() : &o->transform();
        }
        root->addComponent<Idle>();
    }
    // 100 roots x (1 + 99) = 10,000 objects; 10 spinners per root = 1,000 updaters.
    world.flushStarts();
    for (int k = 0; k < 5; ++k) world.runFrame(1.0 / 60.0);
    for (auto _ : state) world.runFrame(1.0 / 60.0);
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_FrameWithThousandUpdaters)->Unit(benchmark::kMicrosecond);

}  // namespace

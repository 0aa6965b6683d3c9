// One physics step of the flying vehicle over the 1 km terrain among 500 rocks and 50 trigger
// volumes: each iteration is one frame of exactly one 0.02 s step, with the controller's
// steering, its thrust and the flight camera's follow. "Cruise" flies level circles; "Descent"
// falls with gravity and casts the landing's ground ray every frame (lifted back up every 2 s so
// it never touches down).
//
//     build/release/bench/bench_flight --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>

#include "app/game/game_types.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/terrain_data.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/store.h"
#include "platform/ui/slider.h"
#include "vehicle/car_camera.h"
#include "vehicle/car_controller.h"
#include "vehicle/particil_controller.h"

namespace {

using namespace platform;

struct Sky {
    World world;
    PhysicsWorld& physics = PhysicsWorld::install(world);
    Input input{world};
    VirtualInput stick{world, input};
    TerrainData terrain{257, 257, {1024, 1024}, 30};
    CarController* car = nullptr;
    Rigidbody* body = nullptr;

    Sky() {
        terrain.generateNoise({7, 5, 0.003f, 0.45f});
        GameObject* g = world.createObject("Ground");
        g->transform().setPosition({-512, 0, -512});
        g->addComponent<TerrainCollider>()->terrainData = &terrain;
        Random placement(7);
        for (int k = 0; k < 500; ++k) {
            GameObject* rock = world.createObject("Rock");
            rock->transform().setPosition({placement.range(-480.0f, 480.0f), 2, placement.range(-480.0f, 480.0f)});
            rock->addComponent<BoxCollider>()->size = {3, 3, 3};
        }
        for (int k = 0; k < 50; ++k) {
            GameObject* zone = world.createObject("Zone");
            zone->transform().setPosition({placement.range(-480.0f, 480.0f), 3, placement.range(-480.0f, 480.0f)});
            auto* box = zone->addComponent<BoxCollider>();
            box->size = {10, 6, 10};
            box->isTrigger = true;
        }

        auto* slider = world.createObject("Throttle")->addComponent<Slider>();
        GameObject* plane = world.createDetached("Flyer");
        plane->setTag("Player");
        plane->transform().setPosition({0, 120, 0});
        body = plane->addComponent<Rigidbody>();
        body->mass = 1;
        body->drag = 0.5f;
        body->angularDrag = 8;
        body->useGravity = false;
        plane->addComponent<BoxCollider>()->size = {2.4f, 1.8f, 7.2f};
        car = plane->addComponent<CarController>();
        car->power = 1500;
        car->layer = 1;
        car->slider = slider;
        GameObject* wings = world.createDetached("Wings", &plane->transform());
        wings->addComponent<ParticilController>();
        car->flyWings = wings;
        world.attachToScene(plane);

        GameObject* cam = world.createObject("FlyCamera");
        cam->addComponent<CarCamera>()->target = &plane->transform();
        // Past the forced climb, circling gently at a steady height.
        stick.setAxis(InputSource::Script, "Horizontal", 0.3f);
        for (int k = 0; k < 150; ++k) world.runFrame(0.02);
        car->transform().setPosition({0, 120, 0});
    }
};

void flyFrames(benchmark::State& state, bool descent) {
    registerGameTypes();
    setStore(Store::inMemory());
    log::setStderrEnabled(false);
    auto sky = std::make_unique<Sky>();
    if (descent) {
        sky->car->isEndFly = true;
        sky->body->useGravity = true;
    }
    long frames = 0;
    for (auto _ : state) {
        sky->world.runFrame(0.02);
        // Keep it aloft and over the map: the height and place, not the motion, are reset.
        if (++frames % 100 == 0) {
            state.PauseTiming();
            sky->car->transform().setPosition({0, 120, 0});
            sky->car->isEndFly = descent;
            state.ResumeTiming();
        }
    }
    state.counters["speed"] = sky->body->velocity().magnitude();
    sky.reset();
    log::setStderrEnabled(true);
}

void BM_FlightStepCruise(benchmark::State& state) { flyFrames(state, false); }
void BM_FlightStepDescent(benchmark::State& state) { flyFrames(state, true); }
BENCHMARK(BM_FlightStepCruise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlightStepDescent)->Unit(benchmark::kMicrosecond);

}  // namespace

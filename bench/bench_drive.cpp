// One simulated minute of driving: the tanker truck with its trailer on rough ground, headless,
// 3,600 frames at 60 per second (3,000 physics steps), weaving at up to 70 km/h with a stop on
// the way. Each iteration builds the scene afresh; only the minute itself is timed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/game/game_types.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/terrain_data.h"
#include "platform/core/world.h"
#include "platform/packages/drive/trailer_coupling.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "platform/packages/drive/vehicle_tuning.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/content_files.h"

namespace {

using namespace platform;

struct Scene {
    World world;
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(world);
    TerrainData terrain;
    VehicleController* truck = nullptr;
    TrailerCoupling* trailer = nullptr;

    Scene() {
        static ContentFiles files(CC_CONTENT_DIR);
        // 1.2 km of rolling bumps, a sample every metre.
        const int n = 1201;
        std::vector<float> h(static_cast<size_t>(n) * n);
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                h[static_cast<size_t>(z) * n + x] = 0.15f * (std::sin(x * 0.52f) * std::sin(z * 0.42f) + 0.5f * std::sin(x * 1.2f + 1));
        terrain.setGrid(n, n, std::move(h));
        terrain.setSize({1200, 1200});
        GameObject* ground = world.createObject("Terrain");
        ground->transform().setPosition({-600, 0, -600});
        ground->addComponent<TerrainCollider>()->terrainData = &terrain;

        GameObject* t = world.createDetached("Truck");
        t->transform().setPosition({0, 2.0f, -450});
        t->addComponent<Rigidbody>();
        t->addComponent<BoxCollider>()->size = {2.4f, 1.8f, 7.2f};
        truck = t->addComponent<VehicleController>();
        truck->tuning = loadVehicleTuning(files, "vehicles/tanker_truck.json");
        world.attachToScene(t);

        const VehicleTuning* tt = loadVehicleTuning(files, "vehicles/trailer.json");
        GameObject* r = world.createDetached("Trailer");
        r->transform().setPosition(truck->hitchWorld() - tt->kingpin);
        r->addComponent<Rigidbody>();
        r->addComponent<BoxCollider>()->size = {2.5f, 2.0f, 10.0f};
        trailer = r->addComponent<TrailerCoupling>();
        trailer->tuning = loadVehicleTuning(files, "vehicles/trailer.json");
        trailer->tractor = truck;
        world.attachToScene(r);
        for (int k = 0; k < 30; ++k) world.runFrame(1.0 / 60.0);  // settle on the springs
    }
    ~Scene() {
        world.clearScene();
        physics.reset();
    }

    void driveOneMinute() {
        for (int frame = 0; frame < 3600; ++frame) {
            const float s = frame / 60.0f;
            const bool stopping = s > 30 && s < 36;
            const float steer = 0.35f * std::sin(s * 0.6f);
            truck->SetInput(stopping ? 0.0f : (truck->speedKmh() < 70 ? 1.0f : 0.2f), stopping ? 1.0f : 0.0f, steer, 0);
            world.runFrame(1.0 / 60.0);
        }
    }
};

void BM_DriveOneMinuteWithTrailer(benchmark::State& state) {
    registerGameTypes();
    log::setStderrEnabled(false);
    float gap = 0, speed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        scene->driveOneMinute();
        state.PauseTiming();
        gap = scene->trailer->hitchGap();
        speed = scene->truck->speedKmh();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["hitchGapCm"] = gap * 100;
    state.counters["endSpeedKmh"] = speed;
}
BENCHMARK(BM_DriveOneMinuteWithTrailer)->Unit(benchmark::kMillisecond);

// One physics step of the truck with its trailer on the 1.2 km heightfield among 500 static
// colliders and 50 trigger volumes, circling at 40 km/h: each iteration is one frame of
// exactly one 0.02 s step. The rocks keep clear of the circle the truck drives.
void BM_OneStepAmongStaticsAndTriggers(benchmark::State& state) {
    registerGameTypes();
    log::setStderrEnabled(false);
    auto scene = std::make_unique<Scene>();
    Random placement(7);
    const Vec3 start = scene->truck->transform().position();
    for (int k = 0; k < 500;) {
        const Vec3 p{placement.range(-550.0f, 550.0f), 1, placement.range(-550.0f, 550.0f)};
        if (Vec3::distance(Vec3{p.x, start.y, p.z}, start) < 150) continue;
        GameObject* rock = scene->world.createObject("Rock");
        rock->transform().setPosition(p);
        rock->addComponent<BoxCollider>()->size = {2, 2, 2};
        ++k;
    }
    for (int k = 0; k < 50; ++k) {
        GameObject* zone = scene->world.createObject("Zone");
        zone->transform().setPosition({placement.range(-500.0f, 500.0f), 2, placement.range(-500.0f, 500.0f)});
        auto* box = zone->addComponent<BoxCollider>();
        box->size = {8, 4, 8};
        box->isTrigger = true;
    }
    auto drive = [&] {
        scene->truck->SetInput(scene->truck->speedKmh() < 40 ? 1.0f : 0.1f, 0, 0.4f, 0);
        scene->world.runFrame(0.02);
    };
    for (int k = 0; k < 500; ++k) drive();  // up to speed
    for (auto _ : state) drive();
    state.counters["speedKmh"] = scene->truck->speedKmh();
}
BENCHMARK(BM_OneStepAmongStaticsAndTriggers)->Unit(benchmark::kMicrosecond);

}  // namespace

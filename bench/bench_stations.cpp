// The mission stations played headless in the real gameplay scene: level 2 (which starts without
// the trailer) loaded as the menu hands it over, then a trailer hookup through its "Attach" zone
// and the cut-scene, then a refinery fill through its "Park" zone to the truck's release. The
// stations are built from code on the loaded scene (the level content has none yet), with the
// scene's own follow camera, driving controls and vehicle. The loading and the drive to the
// stations run untimed; what counts is the frame time while the stations run: the longest
// frame in milliseconds ("longest_frame_ms", the hitch a player would see) and the mean.
//
//     build/release/bench/bench_stations --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "app/game/options.h"
#include "app/game/session.h"
#include "hud/ui_manager_object.h"
#include "level/level_manger.h"
#include "level/oil_refainery.h"
#include "level/trigger_object.h"
#include "level/truck_attach_handler.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/graphic.h"

namespace {

using platform::GameObject;
using platform::Vec3;

constexpr double kFrame = 1.0 / 60.0;

struct FrameTimes {
    double longest = 0, total = 0;
    long frames = 0;
    void add(double ms) {
        longest = std::max(longest, ms);
        total += ms;
        ++frames;
    }
};

class StationRun {
public:
    explicit StationRun(const Options& options) : session_(std::make_unique<GameSession>(options)) {
        session_->loadFirstScene();
        run(4);  // the start-up scene hands over to the level, which shows its objective
        level_ = LevelManger::instance.get();
        if (!level_ || !level_->selectPlayer) throw std::runtime_error("no level controller or vehicle");
        if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->DisableObjectivePanel();
        truck_ = level_->selectPlayer.get();
        router_ = truck_->getComponent<TriggerObject>();
        run(1);
    }

    platform::World& world() { return session_->world(); }

    // A hookup in front of the truck: a cut-scene truck and the scene's follow camera.
    void buildHookup() {
        GameObject* o = world().createDetached("BenchHookup");
        auto* h = o->addComponent<TruckAttachHandler>();
        GameObject* dummy = world().createObject("CutSceneTruck");
        dummy->setActive(false);
        dummy->transform().setPosition(ahead(12));
        world().createDetached("HookupAnimation", &dummy->transform())->setActive(false);
        world().createDetached("SecondTarget", &dummy->transform());
        h->DummiesTruck.push_back(dummy);
        h->camera = level_->cameraSettarget;
        h->truckPosition = world().createObject("HookupMarker");
        h->truckPosition->transform().setPositionAndRotation(ahead(20), truck_->transform().rotation());
        world().attachToScene(o);
        zone("Attach");
    }

    // A refinery whose "Park" zone the truck is in, with the scene's driving controls.
    void buildRefinery() {
        GameObject* o = world().createDetached("BenchRefinery");
        o->setActive(false);
        world().attachToScene(o);
        refinery_ = o->addComponent<OilRefainery>();
        refinery_->position = world().createObject("RefineryMarker");
        refinery_->position->transform().setPositionAndRotation(ahead(10), truck_->transform().rotation());
        refinery_->animatedObject = hidden("Arm");
        refinery_->camera = hidden("RefineryCamera");
        refinery_->effect = hidden("Effect");
        refinery_->arrow = hidden("Arrow");
        refinery_->fillingbutton = hidden("FillButton");
        refinery_->fillingImage = hidden("FillPanel");
        world().createDetached("Bar", &refinery_->fillingImage->transform())->addComponent<platform::Image>()->fillAmount = 0;
        refinery_->canvasControll = level_->driveCanvas;
        o->setActive(true);
        zone("Park");
    }

    // Frames of `seconds`, each timed.
    void timed(double seconds, FrameTimes& times) {
        const long n = std::lround(seconds / kFrame);
        for (long k = 0; k < n; ++k) {
            const auto from = std::chrono::steady_clock::now();
            world().runFrame(kFrame);
            times.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count());
        }
    }
    void run(double seconds) {
        const long n = std::lround(seconds / kFrame);
        for (long k = 0; k < n; ++k) world().runFrame(kFrame);
    }

    bool hookedUp() const { return truck_->activeSelf() && router_ && router_->trailerBody->activeSelf(); }
    OilRefainery* refinery() const { return refinery_; }

private:
    Vec3 ahead(float metres) const { return truck_->transform().position() + truck_->transform().forward() * metres; }
    GameObject* hidden(const char* name) {
        GameObject* g = world().createObject(name);
        g->setActive(false);
        return g;
    }
    // A tagged zone the truck is held in, as if it stood still inside.
    void zone(const char* tag) {
        GameObject* z = world().createObject(std::string(tag) + "Zone");
        z->setTag(tag);
        z->transform().setPosition(truck_->transform().position());
        auto* box = z->addComponent<platform::BoxCollider>();
        box->isTrigger = true;
        std::string error;
        if (!platform::PhysicsWorld::of(world())->forceOverlap(*box, *truck_->getComponent<platform::Collider>(), &error))
            throw std::runtime_error("the truck cannot touch the " + std::string(tag) + " zone: " + error);
    }

    std::unique_ptr<GameSession> session_;
    LevelManger* level_ = nullptr;
    GameObject* truck_ = nullptr;
    TriggerObject* router_ = nullptr;
    OilRefainery* refinery_ = nullptr;
};

void BM_StationsFrameTime(benchmark::State& state) {
    // As the command line hands a level over.
    const char* const argv[] = {"bench_stations", "--headless", "--level", "2", "--series", "0",
                                "--mode",         "challange",  "--vehicle", "0"};
    std::string error;
    std::optional<Options> parsed = parseOptions(static_cast<int>(std::size(argv)), argv, error);
    if (!parsed) {
        state.SkipWithError(error.c_str());
        return;
    }
    Options options = *parsed;
    options.logLevel = platform::log::Level::Error;
    options.dataDir = (std::filesystem::temp_directory_path() / ("cc_bench_stations_" + std::to_string(::getpid()))).string();
    FrameTimes hookup, refinery;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(options.dataDir);
        platform::log::setStderrEnabled(false);
        std::unique_ptr<StationRun> run;
        try {
            run = std::make_unique<StationRun>(options);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        run->buildHookup();
        state.ResumeTiming();
        run->timed(6, hookup);  // the zone fills, the 5 s cut-scene, the truck back with its trailer
        state.PauseTiming();
        if (!run->hookedUp()) {
            state.SkipWithError("the hookup did not bring the truck back with its trailer");
            break;
        }
        run->buildRefinery();
        state.ResumeTiming();
        run->timed(4, refinery);  // the zone, the approach to the marker, the fill button
        run->refinery()->isStartFilling = true;  // the player's press of "Filling"
        run->timed(4, refinery);  // 200 frames of fill, the release
        state.PauseTiming();
        const bool released = !run->refinery()->gameObject().activeSelf();
        run.reset();
        state.ResumeTiming();
        if (!released) {
            state.SkipWithError("the refinery did not fill and release the truck");
            break;
        }
    }
    state.counters["hookup_longest_frame_ms"] = hookup.longest;
    state.counters["hookup_mean_frame_ms"] = hookup.frames ? hookup.total / static_cast<double>(hookup.frames) : 0;
    state.counters["refinery_longest_frame_ms"] = refinery.longest;
    state.counters["refinery_mean_frame_ms"] =
        refinery.frames ? refinery.total / static_cast<double>(refinery.frames) : 0;
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_StationsFrameTime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

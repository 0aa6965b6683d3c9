// One physics step: a truck-sized body towing a trailer-sized body on a hitch, driving round a
// 1 km x 1 km terrain among 500 static colliders and 50 trigger volumes (some on its way).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/core/log.h"
#include "platform/core/terrain_data.h"
#include "platform/core/world.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

using platform::Vec3;

// A small deterministic generator for the layout.
class Lcg {
public:
    float next(float lo, float hi) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + (hi - lo) * static_cast<float>(state_ >> 40) / static_cast<float>(1ULL << 24);
    }

private:
    uint64_t state_ = 12345;
};

constexpr float kRing = 100;  // the truck drives round a circle of this radius

struct Yard {
    platform::World world;
    platform::PhysicsWorld physics{world};
    platform::TerrainData terrain;
    platform::Rigidbody* truck = nullptr;
    platform::Rigidbody* trailer = nullptr;
    std::unique_ptr<btPoint2PointConstraint> hitch;
    int staticCount = 0, triggerCount = 0;

    float ground(float x, float z) const { return terrain.heightAt(x + 500, z + 500); }

    void place(float x, float z, Vec3 size, bool trigger) {
        platform::GameObject* o = world.createObject(trigger ? "Zone" : "Rock");
        o->transform().setPosition({x, ground(x, z) + size.y * 0.5f, z});
        auto* box = o->addComponent<platform::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        ++(trigger ? triggerCount : staticCount);
    }

    platform::Rigidbody* body(const char* name, Vec3 at, Vec3 size, float mass) {
        platform::GameObject* o = world.createObject(name);
        o->transform().setPosition(at);
        o->transform().setEulerAngles({0, 90, 0});  // heading along +X, round the ring
        auto* rb = o->addComponent<platform::Rigidbody>();
        rb->mass = mass;
        rb->centerOfMass = {0, -0.6f, 0};
        o->addComponent<platform::BoxCollider>()->size = size;
        return rb;
    }

    // `samples` per side of the 1 km terrain grid.
    explicit Yard(int samples) : terrain(samples, samples, {1000, 1000}, 30) {
        terrain.generateNoise({7, 5, 0.003f, 0.45f});
        platform::GameObject* g = world.createObject("Ground");
        g->transform().setPosition({-500, 0, -500});
        g->addComponent<platform::TerrainCollider>()->terrainData = &terrain;

        Lcg rng;
        // Obstacles everywhere but on the ring road.
        while (staticCount < 500) {
            const float x = rng.next(-480, 480), z = rng.next(-480, 480);
            if (std::fabs(std::hypot(x, z) - kRing) < 25) continue;
            place(x, z, {rng.next(1, 6), rng.next(1, 6), rng.next(1, 6)}, false);
        }
        // Ten trigger gates on the road, the rest scattered.
        for (int k = 0; k < 10; ++k) {
            const float a = k * 0.628f;
            place(kRing * std::cos(a), kRing * std::sin(a), {12, 6, 12}, true);
        }
        while (triggerCount < 50) place(rng.next(-480, 480), rng.next(-480, 480), {10, 6, 10}, true);

        const float y = ground(0, -kRing) + 2.5f;
        truck = body("Truck", {0, y, -kRing}, {2.5f, 3, 7}, 9000);
        trailer = body("Trailer", {-11, y + 0.3f, -kRing}, {2.5f, 3.5f, 12}, 12000);
        // The hitch: the truck's rear end to the trailer's front end (centre-of-mass frames).
        btRigidBody* a = truck->bulletBody();
        btRigidBody* b = trailer->bulletBody();
        hitch = std::make_unique<btPoint2PointConstraint>(*a, *b, btVector3(0, 0, -4.5f), btVector3(0, -0.3f, 6.5f));
        physics.bulletWorld()->addConstraint(hitch.get(), true);
    }

    ~Yard() { physics.bulletWorld()->removeConstraint(hitch.get()); }

    // Steers the truck round the ring at 12 m/s with a force towards the wanted velocity.
    void drive() {
        const Vec3 p = truck->transform().position();
        const Vec3 radial = Vec3{p.x, 0, p.z}.normalized();
        const Vec3 tangent{-radial.z, 0, radial.x};
        const float drift = std::hypot(p.x, p.z) - kRing;
        const Vec3 want = tangent * 12.0f - radial * (0.5f * drift);
        const Vec3 v = truck->velocity();
        truck->addForce(Vec3{want.x - v.x, 0, want.z - v.z} * (2.0f * 21000));
    }
};

// The argument: terrain samples per side (513: 1.95 m cells; 257: 3.9 m cells; 129: 7.8 m cells).
void BM_PhysicsStepTruckTrailerTerrain(benchmark::State& state) {
    platform::log::setStderrEnabled(false);
    Yard yard(static_cast<int>(state.range(0)));
    // Land and get going first.
    for (int k = 0; k < 250; ++k) {
        yard.drive();
        yard.physics.physicsStep(0.02f);
    }
    for (auto _ : state) {
        yard.drive();
        yard.physics.physicsStep(0.02f);
    }
    state.counters["statics"] = yard.staticCount;
    state.counters["triggers"] = yard.triggerCount;
    state.counters["speed"] = yard.truck->velocity().magnitude();
    platform::log::setStderrEnabled(true);
}
BENCHMARK(BM_PhysicsStepTruckTrailerTerrain)->Arg(513)->Arg(257)->Arg(129)->Unit(benchmark::kMicrosecond);

// The same yard with the two bodies held clear of the ground (as a raycast vehicle's chassis
// rides on its wheel rays): everything but the box-on-terrain contacts.
void BM_PhysicsStepTruckTrailerClearOfTheGround(benchmark::State& state) {
    platform::log::setStderrEnabled(false);
    Yard yard(257);
    for (platform::Rigidbody* rb : {yard.truck, yard.trailer}) {
        rb->useGravity = false;
        rb->transform().setPosition(rb->transform().position() + Vec3{0, 40, 0});
    }
    for (int k = 0; k < 250; ++k) {
        yard.drive();
        yard.physics.physicsStep(0.02f);
    }
    for (auto _ : state) {
        yard.drive();
        yard.physics.physicsStep(0.02f);
    }
    state.counters["speed"] = yard.truck->velocity().magnitude();
    platform::log::setStderrEnabled(true);
}
BENCHMARK(BM_PhysicsStepTruckTrailerClearOfTheGround)->Unit(benchmark::kMicrosecond);

// Long rays over the same yard: from 2 m above the ground, slanting down by 1 in 20 to 1 in 200
// in every direction, up to 800 m (lines of sight across the terrain). The argument is as above.
void BM_RaycastAcrossTerrain(benchmark::State& state) {
    platform::log::setStderrEnabled(false);
    Yard yard(static_cast<int>(state.range(0)));
    yard.physics.physicsStep(0.02f);
    Lcg rng;
    int hits = 0, rays = 0;
    for (auto _ : state) {
        const float a = rng.next(0, 6.2832f), drop = rng.next(0.005f, 0.05f);
        const float x = rng.next(-300, 300), z = rng.next(-300, 300);
        const Vec3 from{x, yard.ground(x, z) + 2, z};
        hits += yard.physics.raycast(from, Vec3{std::cos(a), -drop, std::sin(a)}, 800).has_value();
        ++rays;
    }
    state.counters["hitShare"] = rays ? static_cast<double>(hits) / rays : 0;
    platform::log::setStderrEnabled(true);
}
BENCHMARK(BM_RaycastAcrossTerrain)->Arg(513)->Arg(129)->Unit(benchmark::kMicrosecond);

}  // namespace

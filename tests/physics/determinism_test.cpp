// Replays: the same scene run twice in fresh worlds gives the same poses, bit for bit, and the
// same events in the same order.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "physics_test_support.h"
#include "platform/core/type_registry.h"

namespace physicstest {
namespace {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

// Drives its object round a circle every physics step.
class Circler : public platform::Component {
public:
    // In radians and advanced once per physics step, never from the clock, so the path depends on
    // the step count alone.
    float angle = 0;
    void fixedUpdate() override {
        angle += 0.05f;
        transform().setPosition({3 * std::sin(angle), 0.6f, 3 * std::cos(angle)});
        // The factor turns radians into degrees for Quat::euler. Turning along with the circle
        // keeps the object's X axis on the tangent. Over 300 steps the angle reaches 15 radians, a
        // little more than two rounds.
        transform().setRotation(Quat::euler(0, angle * 57.29578f, 0));
    }
};

struct Recording {
    std::vector<uint64_t> poseHashes;  // one per step
    std::vector<std::string> events;
};

// FNV-1a: each byte is mixed in by xor and then multiplied. Passing the previous result as h
// chains several values into one hash that depends on their order. Working on raw bytes makes even
// the last bit of a float count, with no tolerance.
uint64_t fnv(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t k = 0; k < size; ++k) h = (h ^ p[k]) * 0x100000001b3ULL;
    return h;
}

Recording simulate() {
    Recording run;
    // The journal is shared by the listeners of both runs, so events left from an earlier run
    // would otherwise be counted in this one.
    journal().clear();
    platform::World world;
    // Declared after the world it refers to, so it is destroyed first.
    platform::PhysicsWorld physics(world);
    auto add = [&](const std::string& name, Vec3 at, Vec3 euler) {
        GameObject* o = world.createObject(name);
        o->transform().setPositionAndRotation(at, Quat::euler(euler));
        // Every object made here gets a listener labelled with its name, so the events of the two
        // runs can be compared as text.
        auto* l = o->addComponent<Listener>();
        l->label = name;
        return o;
    };
    auto box = [](GameObject* o, Vec3 size, bool trigger = false) {
        auto* b = o->addComponent<platform::BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
    };
    box(add("Floor", {0, -0.5f, 0}, {}), {30, 1, 30});
    box(add("Ramp", {6, 0.5f, 0}, {0, 0, 20}), {6, 0.4f, 4});
    box(add("Gate", {0, 1, 0}, {}), {3, 2, 3}, true);
    box(add("Pit", {6, 1, 0}, {}), {4, 3, 4}, true);
    // Start poses, masses and shapes come from the index alone, with no random source. Crates 0, 3
    // and 6 are spheres, the others boxes.
    for (int k = 0; k < 8; ++k) {
        GameObject* crate = add("Crate" + std::to_string(k), {-2.0f + k * 1.3f, 3.0f + k * 0.7f, 0.4f * (k % 3)},
                                {k * 11.0f, k * 23.0f, k * 7.0f});
        crate->addComponent<platform::Rigidbody>()->mass = 1 + k * 0.5f;
        if (k % 3 == 0)
            crate->addComponent<platform::SphereCollider>()->radius = 0.4f;
        else
            box(crate, {0.8f, 0.6f, 0.8f});
    }
    GameObject* sweeper = add("Sweeper", {0, 0.6f, 3}, {});
    sweeper->addComponent<platform::Rigidbody>()->isKinematic = true;
    sweeper->addComponent<Circler>();
    box(sweeper, {2, 1, 0.4f});
    // A child of the sweeper, so its trigger is carried round the circle. It enters the scene only
    // after its collider has been set up.
    GameObject* sensor = world.createDetached("Sensor", &sweeper->transform());
    box(sensor, {3, 1, 3}, true);
    world.attachToScene(sensor);

    std::vector<GameObject*> watched;
    // Collected once after the scene is complete. The order of this list is the order of hashing,
    // so both runs have to visit their objects alike.
    world.forEachObject([&](GameObject& o) { watched.push_back(&o); });
    for (int step = 0; step < 300; ++step) {
        world.runFrame(platform::Clock::kPhysicsStep);
        // The hash starts afresh each step and covers that step only, which lets the comparison
        // name the first step that differs.
        uint64_t h = 0xcbf29ce484222325ULL;
        for (GameObject* o : watched) {
            const Vec3 p = o->transform().position();
            const Quat q = o->transform().rotation();
            h = fnv(h, &p, sizeof p);
            h = fnv(h, &q, sizeof q);
        }
        run.poseHashes.push_back(h);
    }
    run.events = journal();
    return run;
}

TEST(DeterminismTest, TheSameSceneReplaysBitForBit) {
    ensureTypes();
    platform::log::setStderrEnabled(false);
    const Recording first = simulate();
    // Held while the second run allocates, so its objects land at other addresses.
    std::vector<std::unique_ptr<char[]>> shift;
    for (int k = 1; k < 200; ++k) shift.emplace_back(new char[static_cast<size_t>(k) * 24]);
    const Recording second = simulate();
    platform::log::setStderrEnabled(true);
    ASSERT_EQ(first.poseHashes.size(), 300u);
    // Something happened: the crates fell and moved, the triggers saw them.
    EXPECT_NE(first.poseHashes.front(), first.poseHashes.back());
    EXPECT_GT(first.events.size(), 50u);
    // Two runs without events would also be equal, so each kind of event has to occur at least
    // once for the comparison to mean something.
    for (const char* kind : {":enter:", ":stay:", ":exit:", ":collide:"}) {
        bool seen = false;
        for (const std::string& e : first.events) seen |= e.find(kind) != std::string::npos;
        EXPECT_TRUE(seen) << kind;
    }
    for (size_t k = 0; k < first.poseHashes.size(); ++k)
        ASSERT_EQ(first.poseHashes[k], second.poseHashes[k]) << "poses differ from step " << k;
    EXPECT_EQ(first.events, second.events);
}

}  // namespace
}  // namespace physicstest

// ScatterCollider: one static compound for every scattered instance, placed, turned and scaled
// like the copies that are drawn.

#include <cmath>
#include <string>
#include <vector>

#include "physics_test_support.h"
#include "platform/core/scatter_source.h"
#include "platform/physics/scatter_collider.h"

namespace physicstest {
namespace {

using platform::GameObject;
using platform::ScatterInstance;
using platform::ScatterShape;
using platform::Vec3;

// The instances a ScatterRenderer would hold, without the render module.
class TestScatter : public platform::Component, public platform::ScatterSource {
public:
    std::vector<ScatterInstance> instances;
    uint64_t revision = 1;
    const std::vector<ScatterInstance>& scatterInstances() const override { return instances; }
    uint64_t scatterRevision() const override { return revision; }
};

ScatterInstance at(Vec3 p, float yaw = 0, float scale = 1) { return ScatterInstance::at(p, yaw, scale); }

class ScatterColliderTest : public PhysicsTest {
protected:
    GameObject* scatter(const std::vector<ScatterInstance>& instances, ScatterShape shape, Vec3 size,
                        Vec3 center = Vec3::zero(), Vec3 position = Vec3::zero()) {
        GameObject* o = object("Trees", position);
        o->addComponent<TestScatter>()->instances = instances;
        auto* c = o->addComponent<platform::ScatterCollider>();
        c->shape = shape;
        c->size = size;
        c->center = center;
        return o;
    }
    // What a ray straight down at (x, z) from y = 50 hits: the object's name and the height.
    std::string hitAt(float x, float z, float* height = nullptr) {
        const auto hit = physics->raycast({x, 50, z}, Vec3::down(), 100);
        if (hit && height) *height = hit->point.y;
        return hit ? hit->collider->gameObject().name() : "";
    }
};

struct Probe {
    const char* what;
    float x, z;
    bool hits;
    float top;  // the height hit, when it hits
};
void PrintTo(const Probe& p, std::ostream* os) { *os << p.what; }

// One box 2 wide (x), 4 tall, 1 deep (z), raised by center.y = 2 so it stands on the ground;
// its instance at (10, 0, 0), turned 90 degrees and twice the size.
class ScatterBoxPlacementTest : public ScatterColliderTest, public testing::WithParamInterface<Probe> {};

TEST_P(ScatterBoxPlacementTest, TheShapeIsOffsetTurnedAndScaledLikeItsInstance) {
    const Probe& p = GetParam();
    scatter({at({10, 0, 0}, 90, 2)}, ScatterShape::Box, {2, 4, 1}, {0, 2, 0.5f}, {0, 0, 5});
    steps(1);
    float y = 0;
    ASSERT_EQ(hitAt(p.x, p.z, &y), p.hits ? "Trees" : "") << p.what;
    if (p.hits) {
        EXPECT_NEAR(y, p.top, 0.05f) << p.what;
    }
}

// Scaled by 2: 4 wide, 8 tall, 2 deep, center (0, 4, 1). Turned 90 degrees, its width runs
// along z and its depth along x, its center offset lands at +x. The object sits at z = 5.
INSTANTIATE_TEST_SUITE_P(Cases, ScatterBoxPlacementTest,
                         testing::Values(Probe{"the middle", 11, 5, true, 8},
                                         Probe{"near its long end (turned onto z)", 11, 6.8f, true, 8},
                                         Probe{"beyond its long end", 11, 7.3f, false, 0},
                                         Probe{"its thin side (turned onto x), near the edge", 11.9f, 5, true, 8},
                                         Probe{"beyond its thin side", 12.2f, 5, false, 0},
                                         Probe{"the instance's own spot, before the offset", 9.7f, 5, false, 0},
                                         Probe{"where the object's offset was left out", 11, 0, false, 0}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ScatterColliderTest, AVehicleSizedBoxDrivenAtAScatteredCapsuleHitsIt) {
    // Trees 0.6 across and 5 tall (scaled by 1.5), a row of them 20 m apart, each turned its
    // own way; the middle one stands in the truck's way.
    std::vector<ScatterInstance> row;
    for (int k = -2; k <= 2; ++k) row.push_back(at({k * 20.0f, 0, 30}, 15.0f * k, 1.5f));
    scatter(row, ScatterShape::Capsule, {0.6f, 5, 0.6f}, {0, 2.5f, 0});
    // Floating (no gravity, no floor), so nothing but the tree can slow it.
    GameObject* truck = bodyBox("Truck", {0, 1.2f, 20}, {2.5f, 2, 6}, false, false);
    listen(truck, "truck");
    rb(truck)->mass = 8000;
    steps(1);
    rb(truck)->setVelocity({0, 0, 15});
    auto hitTree = [] {
        for (const std::string& j : journal())
            if (j == "truck:collide:Trees") return true;
        return false;
    };
    int k = 0;
    for (; k < 100 && !hitTree(); ++k) steps(1);
    ASSERT_TRUE(hitTree());
    // 6.5 m to go at 15 m/s: about 22 steps; it met the tree, not something on the way.
    EXPECT_GT(k, 15);
    steps(20);
    // The tree does not give way: the truck is stopped (or thrown back) short of it.
    EXPECT_LT(rb(truck)->velocity().z, 5.0f);
    EXPECT_LT(truck->transform().position().z + 3, 30.0f);
}

TEST_F(ScatterColliderTest, DisablingRemovesEveryShapeAndEnablingBuildsThemAgain) {
    GameObject* o = scatter({at({0, 0, 0}), at({10, 0, 0}), at({20, 0, 0})}, ScatterShape::Capsule, {1, 3, 1},
                            {0, 1.5f, 0});
    steps(1);
    for (float x : {0.0f, 10.0f, 20.0f}) EXPECT_EQ(hitAt(x, 0), "Trees") << x;
    auto* c = o->getComponent<platform::ScatterCollider>();
    c->setEnabled(false);
    steps(1);
    for (float x : {0.0f, 10.0f, 20.0f}) EXPECT_EQ(hitAt(x, 0), "") << x;
    c->setEnabled(true);
    steps(1);
    for (float x : {0.0f, 10.0f, 20.0f}) EXPECT_EQ(hitAt(x, 0), "Trees") << x;
}

TEST_F(ScatterColliderTest, ChangedInstancesAreRebuiltOnceTheSourceSaysSo) {
    GameObject* o = scatter({at({0, 0, 0})}, ScatterShape::Box, {1, 2, 1}, {0, 1, 0});
    steps(1);
    ASSERT_EQ(hitAt(0, 0), "Trees");
    auto* src = o->getComponent<TestScatter>();
    src->instances = {at({30, 0, 0})};
    ++src->revision;
    o->getComponent<platform::ScatterCollider>()->fieldsChanged();
    steps(1);
    EXPECT_EQ(hitAt(0, 0), "");
    EXPECT_EQ(hitAt(30, 0), "Trees");
}

TEST_F(ScatterColliderTest, InstancesWithABadScaleAreLeftOutAndTheRestCollide) {
    scatter({at({0, 0, 0}, 0, -1), at({10, 0, 0}, 0, 0), at({20, 0, 0})}, ScatterShape::Box, {1, 2, 1}, {0, 1, 0});
    steps(1);
    EXPECT_EQ(hitAt(0, 0), "");
    EXPECT_EQ(hitAt(10, 0), "");
    EXPECT_EQ(hitAt(20, 0), "Trees");
}

TEST_F(ScatterColliderTest, WithoutASourceItIsLeftOutWithOneErrorNamingIt) {
    LogCapture log;
    GameObject* o = object("Lonely", {0, 0, 0});
    o->addComponent<platform::ScatterCollider>();
    steps(3);
    EXPECT_EQ(hitAt(0, 0), "");
    EXPECT_EQ(log.count("Lonely"), 1) << log.text();
}

TEST_F(ScatterColliderTest, TheObjectsLayerFiltersRaysLikeAnyCollider) {
    GameObject* o = scatter({at({0, 0, 0})}, ScatterShape::Capsule, {1, 4, 1}, {0, 2, 0});
    o->setLayer(5);
    steps(1);
    EXPECT_FALSE(physics->raycast({0, 50, 0}, Vec3::down(), 100, ~(1u << 5)));
    EXPECT_TRUE(physics->raycast({0, 50, 0}, Vec3::down(), 100, 1u << 5));
}

}  // namespace
}  // namespace physicstest

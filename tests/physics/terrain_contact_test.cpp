// Bodies on terrains: the triangles a convex is given (the same contacts as Bullet's own, and a
// bounded number of them per step however fine the grid), resting and sliding alike on coarse
// and fine grids, and terrains edited after they joined the simulation.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "physics_test_support.h"
#include "platform/core/terrain_data.h"
#include "platform/physics/terrain_contact_algorithm.h"
#include "platform/physics/terrain_shape.h"

namespace physicstest {
namespace {

using platform::GameObject;
using platform::Vec3;
using platform::physics_detail::TerrainContactAlgorithm;
using platform::physics_detail::TerrainShape;

// Counts the convex-triangle algorithms a dispatcher makes (one per triangle a convex is tested
// against), handing the work to the ones it had; they are put back when it goes.
class TriangleTests {
public:
    explicit TriangleTests(btCollisionDispatcher& dispatcher) : dispatcher_(dispatcher) {
        for (int type = 0; type < CONCAVE_SHAPES_START_HERE; ++type) {
            btCollisionAlgorithmCreateFunc* inner =
                dispatcher.getCollisionConfiguration()->getCollisionAlgorithmCreateFunc(
                    type, TRIANGLE_SHAPE_PROXYTYPE);
            counters_.push_back(std::make_unique<Counter>(inner, count));
            dispatcher.registerCollisionCreateFunc(type, TRIANGLE_SHAPE_PROXYTYPE,
                                                   counters_.back().get());
        }
    }
    ~TriangleTests() {
        for (int type = 0; type < CONCAVE_SHAPES_START_HERE; ++type)
            dispatcher_.registerCollisionCreateFunc(type, TRIANGLE_SHAPE_PROXYTYPE,
                                                    counters_[type]->inner);
    }
    TriangleTests(const TriangleTests&) = delete;
    TriangleTests& operator=(const TriangleTests&) = delete;

    long count = 0;

private:
    struct Counter final : btCollisionAlgorithmCreateFunc {
        Counter(btCollisionAlgorithmCreateFunc* inner, long& count) : inner(inner), count(count) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override {
            ++count;
            return inner->CreateCollisionAlgorithm(ci, a, b);
        }
        btCollisionAlgorithmCreateFunc* inner;
        long& count;
    };
    btCollisionDispatcher& dispatcher_;
    std::vector<std::unique_ptr<Counter>> counters_;
};

// ------------------------------------------------------------------------- Bullet alone

// A Bullet world of its own: a rough terrain and a pile of bodies of every convex kind dropped
// on it, with Bullet's algorithm or the terrain one installed.
class BareWorld {
public:
    explicit BareWorld(TerrainContactAlgorithm::Creators* creators) {
        if (creators) creators->install(dispatcher);
        tests = std::make_unique<TriangleTests>(dispatcher);
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        constexpr int n = 65;  // half-metre cells over 32 m
        heights.resize(n * n);
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                heights[z * n + x] = 0.4f * std::sin(x * 0.7f) * std::cos(z * 0.45f) +
                                     0.08f * std::sin(x * 2.3f + z * 1.7f);
        terrain = std::make_unique<TerrainShape>(n, n, heights.data(), -0.5f, 0.5f);
        terrain->setLocalScaling(btVector3(0.5f, 1, 0.5f));
        ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(terrain.get());
        dynamics.addCollisionObject(ground.get());

        shapes.push_back(std::make_unique<btBoxShape>(btVector3(2, 0.5f, 1)));
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.6f, 0.6f, 0.6f)));
        shapes.push_back(std::make_unique<btSphereShape>(0.7f));
        shapes.push_back(std::make_unique<btCapsuleShapeZ>(0.4f, 2.0f));
        auto hull = std::make_unique<btConvexHullShape>();
        for (int k = 0; k < 7; ++k)
            hull->addPoint(
                btVector3(std::cos(k * 0.9f), 0.5f * std::sin(k * 1.7f), std::sin(k * 0.9f)));
        shapes.push_back(std::move(hull));
        auto compound = std::make_unique<btCompoundShape>();
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 2)),
                                shapes[0].get());
        compound->addChildShape(btTransform(btQuaternion(0.3f, 0, 0), btVector3(0, 0.5f, -2)),
                                shapes[1].get());
        shapes.push_back(std::move(compound));
        for (size_t k = 0; k < 12; ++k) {
            btCollisionShape* shape = shapes[k % shapes.size()].get();
            btVector3 inertia;
            shape->calculateLocalInertia(10, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(10, nullptr, shape, inertia);
            info.m_startWorldTransform =
                btTransform(btQuaternion(k * 0.7f, k * 0.3f, k * 0.11f),
                            btVector3(-12 + 2.2f * k, 1.5f + 0.2f * (k % 3), -9 + 1.6f * k));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            bodies.back()->setLinearVelocity(btVector3(k % 2 ? 2 : -1, 0, k % 3 ? 1 : -2));
            dynamics.addRigidBody(bodies.back().get());
        }
    }
    ~BareWorld() {
        for (auto& b : bodies) dynamics.removeRigidBody(b.get());
        dynamics.removeCollisionObject(ground.get());
    }

    // The bodies' poses as bytes.
    std::vector<unsigned char> poses() const {
        std::vector<unsigned char> out;
        for (const auto& b : bodies) {
            const btTransform& t = b->getWorldTransform();
            btTransformFloatData data;
            t.serialize(data);
            const auto* p = reinterpret_cast<const unsigned char*>(&data);
            out.insert(out.end(), p, p + sizeof data);
        }
        return out;
    }
    int contacts() {
        int n = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
            n += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
        return n;
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    std::unique_ptr<TriangleTests> tests;
    std::vector<float> heights;
    std::unique_ptr<TerrainShape> terrain;
    std::unique_ptr<btCollisionObject> ground;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

TEST(TerrainContactTest, WithoutABudgetTheContactsAreBulletsOwnBitForBitOnFewerTriangles) {
    TerrainContactAlgorithm::Creators unbounded(0);
    BareWorld bullet(nullptr), ours(&unbounded);
    int touching = 0;
    for (int step = 0; step < 150; ++step) {
        bullet.dynamics.stepSimulation(0.02f, 0, 0.02f);
        ours.dynamics.stepSimulation(0.02f, 0, 0.02f);
        ASSERT_EQ(ours.poses(), bullet.poses()) << "step " << step;
        ASSERT_EQ(ours.contacts(), bullet.contacts()) << "step " << step;
        touching += bullet.contacts() > 0;
    }
    EXPECT_GT(touching, 100) << "the bodies lie on the ground";
    EXPECT_LT(ours.tests->count * 2, bullet.tests->count) << "most triangles were out of reach";
}

// ------------------------------------------------------------------------- the walk

// The triangles a walk hands over, in order, with their corners.
struct Handed final : btTriangleCallback {
    struct Triangle {
        int part, index;
        btVector3 corners[3];
        bool operator==(const Triangle& o) const { return part == o.part && index == o.index; }
    };
    void processTriangle(btVector3* v, int part, int index) override {
        got.push_back({part, index, {v[0], v[1], v[2]}});
    }
    std::vector<Triangle> got;
};

// Whether a triangle (in the box's frame) meets the box lo..hi: no separating axis among the box's
// faces, the triangle's plane and the edges crossed with each other.
bool meets(const Handed::Triangle& t, const btTransform& toBox, const btVector3& lo,
           const btVector3& hi) {
    const btVector3 middle = 0.5f * (lo + hi), half = 0.5f * (hi - lo);
    btVector3 v[3];
    for (int k = 0; k < 3; ++k) v[k] = toBox(t.corners[k]) - middle;
    const btVector3 edges[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    std::vector<btVector3> axes = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, edges[0].cross(edges[1])};
    for (const btVector3& e : edges)
        for (int k = 0; k < 3; ++k) axes.push_back(btVector3(k == 0, k == 1, k == 2).cross(e));
    for (const btVector3& a : axes) {
        if (a.length2() < 1e-12f) continue;
        const float p0 = a.dot(v[0]), p1 = a.dot(v[1]), p2 = a.dot(v[2]);
        const float r =
            half.x() * std::fabs(a.x()) + half.y() * std::fabs(a.y()) + half.z() * std::fabs(a.z());
        if (std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r) return false;
    }
    return true;
}

struct Turn {
    float heading, pitch, roll;  // degrees
};

// However a box is turned, on grids finer and coarser than it, the triangles it is given are
// Bullet's (the same corners, in the same order), less some, and none it can reach is left out.
TEST(TerrainWalkTest, ATurnedBoxIsGivenEveryTriangleWithinReachInBulletsOrder) {
    const Turn turns[] = {{0, 0, 0},    {30, 0, 0},    {45, 0, 0},   {90, 0, 0},  {135, 0, 0},
                          {45, 15, 0},  {45, 0, 20},   {20, 35, 10}, {45, 60, 0}, {45, 0, 75},
                          {70, 80, 30}, {135, 45, 45}, {10, 89, 0},  {0, 0, 90},  {160, -50, 25}};
    constexpr int n = 65;
    std::vector<float> heights(n * n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            heights[z * n + x] = 0.8f * std::sin(x * 0.7f) * std::cos(z * 0.45f) +
                                 0.3f * std::sin(x * 2.3f + z * 1.7f);
    const btVector3 lo(-1.25f, -1.5f, -3.5f), hi(1.25f, 1.5f, 3.5f);
    const float reach = 0.1f;
    size_t given = 0, walked = 0;  // triangles, of all the turns
    for (const btVector3 scale : {btVector3(0.25f, 1, 0.4f), btVector3(2.5f, 1.5f, 1.8f)}) {
        TerrainShape terrain(n, n, heights.data(), -1.2f, 1.2f);
        terrain.setLocalScaling(scale);
        for (const Turn& turn : turns) {
            SCOPED_TRACE(testing::Message()
                         << "cells " << scale.x() << " x " << scale.z() << ", turned "
                         << turn.heading << " / " << turn.pitch << " / " << turn.roll);
            btQuaternion q;
            q.setEulerZYX(turn.roll * SIMD_RADS_PER_DEG, turn.heading * SIMD_RADS_PER_DEG,
                          turn.pitch * SIMD_RADS_PER_DEG);
            // Sunk halfway into the ground off the grid's lines, so that it meets many cells.
            const btTransform boxInShape(q, btVector3(3.3f, 0.2f, -2.7f));
            btVector3 aabbMin, aabbMax;
            btTransformAabb(0.5f * (hi - lo), 0.04f, boxInShape, aabbMin, aabbMax);

            Handed near, bullet;
            terrain.trianglesNear(&near, aabbMin, aabbMax, boxInShape, lo, hi, reach, 0);
            terrain.processAllTriangles(&bullet, aabbMin, aabbMax);

            size_t next = 0;
            for (const Handed::Triangle& t : near.got) {
                while (next < bullet.got.size() && !(bullet.got[next] == t)) ++next;
                ASSERT_LT(next, bullet.got.size())
                    << "triangle " << t.part << ", " << t.index << " out of Bullet's order";
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(t.corners[k], bullet.got[next].corners[k]) << "corner " << k;
                ++next;
            }
            // A triangle that meets the box grown by reach / sqrt(3) along its axes is within
            // reach of it.
            const btTransform toBox = boxInShape.inverse();
            const btVector3 grow = btVector3(1, 1, 1) * (reach / std::sqrt(3.0f));
            int within = 0;
            for (const Handed::Triangle& t : bullet.got) {
                if (!meets(t, toBox, lo - grow, hi + grow)) continue;
                ++within;
                const bool kept = std::find(near.got.begin(), near.got.end(), t) != near.got.end();
                EXPECT_TRUE(kept) << "triangle " << t.part << ", " << t.index << " is within reach";
            }
            EXPECT_GT(within, 0) << "the box lies in the ground";
            given += near.got.size();
            walked += bullet.got.size();
        }
    }
    EXPECT_LT(given, walked) << "those out of reach are left out";
}

// ------------------------------------------------------------------------- the physics world

class TerrainBodyTest : public PhysicsTest {
protected:
    // A terrain of `samples` per side over 64 m, 40 m up at its middle: a slope of `rise` metres
    // per metre along X plus `bumps` metres of waves.
    platform::TerrainData& terrain(int samples, float rise, float bumps = 0) {
        std::vector<float> h(static_cast<size_t>(samples) * samples);
        const float cell = 64.0f / (samples - 1);
        for (int z = 0; z < samples; ++z)
            for (int x = 0; x < samples; ++x)
                h[z * samples + x] = 40 + rise * (x * cell - 32) +
                                     bumps * std::sin(x * cell * 0.9f) * std::sin(z * cell * 0.7f);
        data = std::make_unique<platform::TerrainData>();
        EXPECT_TRUE(data->setGrid(samples, samples, std::move(h)));
        EXPECT_TRUE(data->setSize({64, 64}));
        object("Ground", {-32, 0, -32})->addComponent<platform::TerrainCollider>()->terrainData =
            data.get();
        return *data;
    }
    GameObject* crate(Vec3 at, float yaw = 25) {
        GameObject* o = bodyBox("Crate", at, {4, 1, 2});
        o->transform().setEulerAngles({0, yaw, 0});
        rb(o)->mass = 400;
        return o;
    }
    std::unique_ptr<platform::TerrainData> data;
};

TEST_F(TerrainBodyTest, ABoxIsTestedAgainstABoundedNumberOfTrianglesHoweverFineTheGrid) {
    terrain(513, 0.05f, 0.02f);  // 12.5 cm cells: a hundred or more under the box
    GameObject* box = crate({0, 41.5f, 0});
    steps(100);
    ASSERT_NEAR(box->transform().position().y, 40.5f, 0.1f) << "it rests on the ground";
    TriangleTests tests(
        *static_cast<btCollisionDispatcher*>(physics->bulletWorld()->getDispatcher()));
    for (int k = 0; k < 10; ++k) {
        const long before = tests.count;
        rb(box)->addForce({2000, 0, 0});  // kept awake and moving
        steps(1);
        EXPECT_GT(tests.count - before, 0) << "step " << k;
        EXPECT_LE(tests.count - before, TerrainContactAlgorithm::kBudget) << "step " << k;
    }
}

TEST_F(TerrainBodyTest, ABoxDraggedOverRoughFineGroundStaysOnItsSurface) {
    const platform::TerrainData& ground = terrain(513, 0.05f, 0.3f);
    GameObject* box = crate({0, 41.5f, 0});
    float deepest = 1, highest = -1;
    for (int k = 0; k < 200; ++k) {
        if (rb(box)->velocity().magnitude() < 3)
            rb(box)->addForce({2000, 0, 800});  // a walking pace
        steps(1);
        if (k < 50) continue;  // landed by then
        // Its bottom corners against the ground under them.
        for (Vec3 corner :
             {Vec3{-2, -0.5f, -1}, Vec3{2, -0.5f, -1}, Vec3{-2, -0.5f, 1}, Vec3{2, -0.5f, 1}}) {
            const Vec3 at = box->transform().transformPoint(corner);
            const float gap = at.y - ground.heightAt(at.x + 32, at.z + 32);
            deepest = std::min(deepest, gap);
            highest = std::max(highest, gap);
        }
    }
    EXPECT_GT(deepest, -0.05f) << "no corner sinks into the ground";
    EXPECT_LT(highest, 0.8f) << "it rides on the ground, not flying off it";
    EXPECT_GT(box->transform().position().x, 5) << "and it got going";
}

struct Grid {
    int samples;
    float rise;
    bool sliding;
};

class TerrainGridTest : public TerrainBodyTest, public testing::WithParamInterface<Grid> {};

// On a plane every grid is the same surface: a box must rest, and slide, alike on all of them.
TEST_P(TerrainGridTest, ABoxRestsAndSlidesOnAFineGridAsOnACoarseOne) {
    const Grid g = GetParam();
    terrain(g.samples, g.rise);
    const float slope = std::atan(std::fabs(g.rise));
    GameObject* box = crate({0, 40 + 0.5f / std::cos(slope) + 0.2f, 0});
    box->transform().setRotation(platform::Quat::euler(0, 0, std::atan(g.rise) * 57.29578f) *
                                 box->transform().rotation());
    steps(50);
    if (!g.sliding) {
        // At rest on the slope, its bottom face on it.
        steps(100);
        EXPECT_NEAR(box->transform().position().y, 40 + 0.5f / std::cos(slope), 0.03f);
        EXPECT_NEAR(rb(box)->velocity().magnitude(), 0, 0.05f);
        const Vec3 up = box->transform().rotation() * Vec3::up();
        EXPECT_NEAR(std::acos(std::min(1.0f, up.y)), slope, 0.01f);
        return;
    }
    // Sliding: Bullet's friction (0.5 each side, multiplied) against the pull down the slope.
    const float a = 9.81f * (std::sin(slope) - 0.25f * std::cos(slope));
    const float before = rb(box)->velocity().magnitude();
    steps(50);
    EXPECT_NEAR(rb(box)->velocity().magnitude() - before, a, 0.1f * a);
    EXPECT_LT(rb(box)->angularVelocity().magnitude(), 0.3f) << "it slides flat, not tumbling";
}

INSTANTIATE_TEST_SUITE_P(Slopes, TerrainGridTest,
                         testing::Values(Grid{5, 0.1f, false}, Grid{129, 0.1f, false},
                                         Grid{513, 0.1f, false}, Grid{5, -0.5f, true},
                                         Grid{129, -0.5f, true}, Grid{513, -0.5f, true}),
                         [](const testing::TestParamInfo<Grid>& info) {
                             return std::to_string(info.param.samples) +
                                    (info.param.sliding ? "Sliding" : "Resting");
                         });

TEST_F(TerrainBodyTest, ATerrainEditedAfterItJoinedIsMetAtItsNewHeights) {
    platform::TerrainData& ground = terrain(65, 0);
    GameObject* box = crate({0, 41.2f, 0});
    steps(200);  // long enough to fall asleep
    ASSERT_NEAR(box->transform().position().y, 40.5f, 0.03f);

    // Lowered by three metres: it falls to the new ground.
    std::vector<float> lower(ground.heights().size(), 37);
    ASSERT_TRUE(ground.setGrid(65, 65, lower));
    steps(100);
    EXPECT_NEAR(box->transform().position().y, 37.5f, 0.03f);

    // Raised by a little under it: lifted onto the new ground.
    std::vector<float> raised(ground.heights().size(), 37.3f);
    ASSERT_TRUE(ground.setGrid(65, 65, raised));
    steps(50);
    EXPECT_NEAR(box->transform().position().y, 37.8f, 0.03f);
}

}  // namespace
}  // namespace physicstest

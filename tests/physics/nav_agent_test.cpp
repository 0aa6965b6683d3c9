// The navigation agent: walks to its destination over the ground, faces where it walks, stops
// short by its stopping distance, takes new destinations, and holds still when stopped.

#include <cmath>
#include <string>
#include <vector>

#include "physics_test_support.h"
#include "platform/core/terrain_data.h"
#include "platform/physics/nav_agent.h"

namespace physicstest {
namespace {

using platform::GameObject;
using platform::NavAgent;
using platform::Vec3;

class NavAgentTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Flat for x < 5, a ramp up to 2 m at x = 15, flat again; 1 m between samples.
        std::vector<float> heights;
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x <= 30; ++x) heights.push_back(std::clamp((x - 5) / 10.0f, 0.0f, 1.0f));
        ground.setGrid(31, 2, heights);
        ground.setSize({30, 20});
        ground.setHeightScale(2);
        object("Ground", {0, 0, -10})->addComponent<platform::TerrainCollider>()->terrainData = &ground;
    }
    // A walker 2 m tall, pivot at its middle, with its own (kinematic) body the ground ray skips.
    NavAgent* walker(Vec3 at) {
        GameObject* o = object("Walker", at);
        o->addComponent<platform::Rigidbody>()->isKinematic = true;
        auto* capsule = o->addComponent<platform::CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 2;
        auto* agent = o->addComponent<NavAgent>();
        agent->baseOffset = 1;
        return agent;
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) world->runFrame(1.0 / 60.0);
    }
    platform::TerrainData ground;
};

TEST_F(NavAgentTest, WalksUpTheRampToItsDestinationFacingTheWayItGoes) {
    NavAgent* agent = walker({1, 1, 0});
    world->flushStarts();
    agent->SetDestination({20, 0, 0});
    float last = agent->remainingDistance();
    bool facedAhead = true;
    for (int k = 0; k < 400; ++k) {
        frames(1);
        const Vec3 p = agent->transform().position();
        EXPECT_NEAR(p.y - 1, ground.heightAt(p.x, p.z + 10), 0.02f) << "frame " << k;
        EXPECT_LE(agent->remainingDistance(), last + 1e-4f);
        last = agent->remainingDistance();
        // It turns from +Z to +X in a quarter second, then faces the way it walks.
        if (k > 20 && !agent->hasArrived()) facedAhead &= dot(agent->transform().forward(), Vec3::right()) > 0.999f;
    }
    EXPECT_TRUE(facedAhead);
    EXPECT_TRUE(agent->hasArrived());
    const Vec3 p = agent->transform().position();
    EXPECT_NEAR(p.x, 20, 1e-3f);
    EXPECT_NEAR(p.y, 3, 0.02f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
    EXPECT_EQ(agent->velocity(), Vec3::zero());
}

TEST_F(NavAgentTest, WalksAtItsSpeed) {
    NavAgent* agent = walker({1, 1, 0});
    agent->speed = 2;
    world->flushStarts();
    agent->SetDestination({1, 1, 9});
    frames(60);
    EXPECT_NEAR(agent->transform().position().z, 2, 1e-3f);
    EXPECT_NEAR(agent->velocity().z, 2, 1e-3f);
}

TEST_F(NavAgentTest, TakesANewDestinationAtAnyTime) {
    NavAgent* agent = walker({1, 1, 0});
    world->flushStarts();
    agent->SetDestination({25, 0, 0});
    frames(60);
    ASSERT_GT(agent->transform().position().x, 3);
    agent->destination = {2, 0, 8};  // the field works like SetDestination
    frames(30);  // time to turn
    const Vec3 toward = (Vec3{2, 0, 8} - agent->transform().position());
    EXPECT_GT(dot(agent->transform().forward(), Vec3{toward.x, 0, toward.z}.normalized()), 0.99f);
    frames(300);
    EXPECT_TRUE(agent->hasArrived());
    EXPECT_NEAR(distance(agent->transform().position(), Vec3{2, 1, 8}), 0, 1e-3f);
}

TEST_F(NavAgentTest, StopsAtItsStoppingDistance) {
    NavAgent* agent = walker({1, 1, 0});
    agent->stoppingDistance = 1.5f;
    world->flushStarts();
    agent->SetDestination({1, 0, 8});
    frames(300);
    EXPECT_TRUE(agent->hasArrived());
    EXPECT_NEAR(agent->remainingDistance(), 1.5f, 1e-3f);
}

TEST_F(NavAgentTest, AStoppedOrDisabledAgentStandsStillAndANewOneStaysWhereItIs) {
    NavAgent* agent = walker({1, 1, 0});
    world->flushStarts();
    frames(30);
    EXPECT_EQ(agent->transform().position(), (Vec3{1, 1, 0}));
    EXPECT_TRUE(agent->hasArrived());
    agent->SetDestination({10, 0, 0});
    agent->isStopped = true;
    frames(30);
    EXPECT_EQ(agent->transform().position(), (Vec3{1, 1, 0}));
    agent->isStopped = false;
    agent->setEnabled(false);
    frames(30);
    EXPECT_EQ(agent->transform().position(), (Vec3{1, 1, 0}));
    agent->setEnabled(true);
    frames(30);
    EXPECT_GT(agent->transform().position().x, 2);
}

}  // namespace
}  // namespace physicstest

// ParticleSystem: playing and stopping, emission over time, the particles' motion, and runs
// that repeat exactly.

#include "platform/render/particle_system.h"
#include "render_test_support.h"

namespace rendertest {
namespace {

using platform::ParticleSystem;

// The numbers make the counts exact: 8 particles a second times 0.125 s is one per frame, and all
// of these values are exact in binary floating point, so no rounding shifts a birth or death to
// another frame. Tests get a running emitter from emitter(), change what they need before the
// first frame, then step frames and count.
class RenderParticleTest : public RenderTest {
protected:
    // 8 particles a second living 1 s: with frames of 1/8 s, one is born each frame and each
    // lives 8 frames.
    // Set up on an inactive object, as a scene would, then activated.
    ParticleSystem* emitter(const std::string& name = "Smoke", bool playOnAwake = true) {
        GameObject* o = world->createObject(name);
        // Activation is what starts an emitter with playOnAwake set, so the object stays inactive
        // until its fields are filled in.
        o->setActive(false);
        o->transform().setPosition({1, 2, 3});
        auto* p = o->addComponent<ParticleSystem>();
        p->playOnAwake = playOnAwake;
        p->emissionRate = 8;
        p->startLifetime = 1;
        p->startSpeed = 2;
        p->randomSeed = 42;
        o->setActive(true);
        return p;
    }
};

TEST_F(RenderParticleTest, EmitsAtItsRateAndParticlesDieAtTheEndOfTheirLives) {
    ParticleSystem* p = emitter();
    // The particle born in frame 1 has age 0 then and gains 1/8 s per frame, so it reaches 1 s in
    // frame 9. From there one birth and one death per frame hold the count at 8.
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 8, 8};  // born one per frame, dying after 8
    for (int k = 0; k < 10; ++k) {
        frames(1);
        EXPECT_EQ(p->particleCount(), expected[k]) << "after frame " << k + 1;
    }
    for (const auto& particle : p->particles()) EXPECT_LT(particle.age, 1.0f);
}

TEST_F(RenderParticleTest, StopEndsTheEmissionAndTheLiveParticlesFinishTheirLives) {
    ParticleSystem* p = emitter();
    frames(10);
    p->Stop();
    // After Stop() the system counts as not playing at once, although eight particles are still
    // alive.
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isEmitting());
    frames(1);
    // The eight alive were born in frames 3 to 10. The oldest dies in frame 11, leaving 7, and the
    // last dies in frame 18, seven frames later.
    EXPECT_EQ(p->particleCount(), 7);
    frames(7);
    EXPECT_EQ(p->particleCount(), 0);
    p->Play();
    frames(1);
    EXPECT_EQ(p->particleCount(), 1);
}

TEST_F(RenderParticleTest, ACycleThatDoesNotLoopStopsByItselfWhenItsLastParticleDies) {
    ParticleSystem* p = emitter("Puff", false);
    p->looping = false;
    p->duration = 0.5f;
    p->Play();
    frames(4);  // 0.5 s: four particles
    EXPECT_EQ(p->particleCount(), 4);
    // Emission is over once the 0.5 s duration has passed, but the system still counts as playing
    // until its last particle is gone. This differs from Stop(), which ends both at once.
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());
    frames(7);  // the last one, born in frame 4, dies in frame 12
    EXPECT_EQ(p->particleCount(), 1);
    EXPECT_TRUE(p->isPlaying());
    frames(1);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(RenderParticleTest, NeverHoldsMoreThanMaxParticles) {
    ParticleSystem* p = emitter();
    // 200 a second is 25 births in one frame, so the limit of 5 is reached in the first frame.
    // Emit() by hand is held to the same limit.
    p->emissionRate = 200;
    p->maxParticles = 5;
    frames(3);
    EXPECT_EQ(p->particleCount(), 5);
    p->Emit(10);
    EXPECT_EQ(p->particleCount(), 5);
}

TEST_F(RenderParticleTest, PlayOnAwakeStartsItWhenItIsEnabled) {
    ParticleSystem* eager = emitter("Eager", true);
    ParticleSystem* quiet = emitter("Quiet", false);
    EXPECT_TRUE(eager->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    frames(2);
    EXPECT_EQ(eager->particleCount(), 2);
    EXPECT_EQ(quiet->particleCount(), 0);
    // Turning the component off and on again shows that playOnAwake is looked at on each enabling,
    // not just the first.
    quiet->setEnabled(false);
    quiet->playOnAwake = true;
    quiet->setEnabled(true);
    EXPECT_TRUE(quiet->isPlaying());
}

TEST_F(RenderParticleTest, ParticlesMoveInWorldSpaceAlongTheEmitterForwardWithGravity) {
    ParticleSystem* p = emitter("Jet", false);
    p->coneAngle = 0;  // straight along forward
    p->gravityModifier = 1;
    p->transform().setEulerAngles({0, 90, 0});  // forward is +X
    p->Play();
    frames(1);
    ASSERT_EQ(p->particleCount(), 1);
    // A newborn is not moved in the frame of its birth, so it is found exactly at the emitter with
    // its full start velocity.
    EXPECT_TRUE(near(p->particles()[0].position, {1, 2, 3}));
    EXPECT_TRUE(near(p->particles()[0].velocity, {2, 0, 0}));
    p->transform().setPosition({100, 0, 0});  // the emitter moves; the particle does not follow
    frames(1);
    const auto& first = p->particles()[0];
    const float dt = 0.125f;
    // Velocity is updated first and the position then uses the new velocity: vy = -9.81 * 0.125 =
    // -1.226, and y = 2 - 1.226 * 0.125, about 1.847. With the old velocity, y would still be 2
    // after this frame.
    const float vy = -9.81f * dt;
    EXPECT_TRUE(near(first.velocity, {2, vy, 0}));
    EXPECT_TRUE(near(first.position, {1 + 2 * dt, 2 + vy * dt, 3}));
    // Particles are listed in order of birth, so the one born after the move is at index 1.
    EXPECT_TRUE(near(p->particles()[1].position, {100, 0, 0}));
    EXPECT_FLOAT_EQ(first.age, dt);
    EXPECT_EQ(first.size, p->startSize);
}

TEST_F(RenderParticleTest, DirectionsStayInsideTheConeAndRepeatForTheSameSeed) {
    ParticleSystem* a = emitter("A");
    ParticleSystem* b = emitter("B");
    ParticleSystem* c = emitter("C");
    // Changed after activation but before the first frame. The test counts on the seed being taken
    // up no earlier than the first emission.
    c->randomSeed = 43;
    frames(8);
    ASSERT_EQ(a->particleCount(), 8);
    bool anyDifferent = false;
    for (int k = 0; k < 8; ++k) {
        const Vec3 va = a->particles()[k].velocity;
        // Compared exactly and not with a tolerance: equal seeds must repeat the same run to the
        // last bit.
        EXPECT_EQ(va.x, b->particles()[k].velocity.x);
        EXPECT_EQ(va.y, b->particles()[k].velocity.y);
        EXPECT_EQ(va.z, b->particles()[k].velocity.z);
        anyDifferent = anyDifferent || !(va == c->particles()[k].velocity);
        // The emitter is not rotated, so the cone's axis is +Z. The small allowance covers
        // rounding in the angle.
        EXPECT_LE(Vec3::angle(va, Vec3::forward()), a->coneAngle + 1e-3f);
        EXPECT_NEAR(va.magnitude(), a->startSpeed, 1e-4f);
    }
    EXPECT_TRUE(anyDifferent) << "another seed, other directions";
}

TEST_F(RenderParticleTest, TheSameWorldSeedGivesTheSameParticlesWhenTheSystemHasNoSeed) {
    auto run = [this] {
        // Destroys the old world before the new one is made. The assignment alone would build the
        // second world while the first still exists.
        world.reset();
        world = std::make_unique<platform::World>();
        // Seeded before the emitter exists, so whatever the system draws from the world's random
        // numbers comes from the same start in both runs.
        world->random().setSeed(7);
        ParticleSystem* p = emitter();
        // Zero means that the system has no seed of its own and takes its randomness from the
        // world.
        p->randomSeed = 0;
        frames(3);
        std::vector<Vec3> v;
        for (const auto& particle : p->particles()) v.push_back(particle.velocity);
        return v;
    };
    const std::vector<Vec3> first = run();
    const std::vector<Vec3> second = run();
    ASSERT_EQ(first.size(), 3u);
    for (size_t k = 0; k < first.size(); ++k) EXPECT_TRUE(first[k] == second[k]);
}

struct FreezeCase {
    const char* name;
    void (*freeze)(ParticleSystem&, platform::World&);
};

void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }

class RenderParticleFreezeTest : public RenderParticleTest, public testing::WithParamInterface<FreezeCase> {};

TEST_P(RenderParticleFreezeTest, NothingMovesWhileFrozen) {
    ParticleSystem* p = emitter();
    frames(3);
    // A copy, so that the frames run after the freeze cannot change what is compared against.
    const std::vector<platform::Particle> before = p->particles();
    GetParam().freeze(*p, *world);
    frames(5);
    // The count must hold as well: five running frames would have brought five more births.
    ASSERT_EQ(p->particleCount(), 3);
    for (size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(p->particles()[k].age, before[k].age);
        EXPECT_TRUE(p->particles()[k].position == before[k].position);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RenderParticleFreezeTest,
    testing::Values(FreezeCase{"Disabled", [](ParticleSystem& p, platform::World&) { p.setEnabled(false); }},
                    FreezeCase{"Paused", [](ParticleSystem& p, platform::World&) { p.Pause(); }},
                    FreezeCase{"TimeScaleZero", [](ParticleSystem&, platform::World& w) { w.setTimeScale(0); }}),
    [](const testing::TestParamInfo<FreezeCase>& info) { return std::string(info.param.name); });

TEST_F(RenderParticleTest, PlayAfterPauseGoesOnWithTheSameCycle) {
    ParticleSystem* p = emitter();
    frames(2);
    p->Pause();
    frames(2);
    p->Play();
    EXPECT_FALSE(p->isPaused());
    frames(1);
    EXPECT_EQ(p->particleCount(), 3);
    // Three running frames of 0.125 s make 0.375 s. The two paused frames add nothing, and Play()
    // does not set the time back to 0.
    EXPECT_FLOAT_EQ(p->time(), 0.375f);
}

}  // namespace
}  // namespace rendertest

/*
 * Steps a list of particles through time and tops it up from an emission rate. Each tick runs
 * simulate(), which ages and moves the living, removes the expired, advances the cycle clock and
 * turns the rate into whole particles for spawn(). Emit() goes through spawn() too, so the
 * maxParticles limit and the seeding on first use hold for both. Pausing stops everything, while
 * stopping only ends emission.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/mathf.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace platform {

namespace {
constexpr float kGravity = 9.81f;
// A frame's emission is whole particles; this much under a whole one still counts, so 60 per
// second at 60 frames per second emits exactly one each frame despite rounding.
constexpr double kEmitSlack = 1e-6;
}  // namespace

void ParticleSystem::onEnable() {
    joinAfterUpdate(*this, *this, AfterUpdateGroup::Effects);
    // Play() leaves a cycle that is already running alone, so disabling and enabling again resumes
    // it where it was.
    if (playOnAwake) Play();
}

void ParticleSystem::onDisable() { leaveAfterUpdate(*this, *this); }

void ParticleSystem::tickAfterUpdate() { simulate(static_cast<float>(world().clock().deltaTime)); }

void ParticleSystem::seedIfNeeded() {
    // Seeding happens once, so changing randomSeed after the first spawn has no effect.
    if (seeded_) return;
    seeded_ = true;
    // Going through uint32_t stops sign extension: -1 becomes 4294967295.
    uint64_t seed = static_cast<uint32_t>(randomSeed);
    if (seed == 0) seed = world().random().next();
    random_.setSeed(seed);
}

void ParticleSystem::Play() {
    // Resuming a playing system keeps its time and emission debt; one paused while stopped falls
    // through and starts a new cycle.
    if (paused_) {
        paused_ = false;
        if (playing_) return;
    }
    if (playing_) return;
    playing_ = true;
    cycleOver_ = false;
    time_ = 0;
    emitDebt_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
    // Clearing the pause lets the remaining particles move and expire, since simulate() does
    // nothing while paused.
    paused_ = false;
    emitDebt_ = 0;
}

void ParticleSystem::Pause() { paused_ = true; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) { spawn(count); }

bool ParticleSystem::isEmitting() const { return playing_ && !paused_ && !cycleOver_; }

void ParticleSystem::spawn(int count) {
    // Lowering maxParticles below the live count makes the difference negative; it then counts as
    // no room, and the surplus particles live on.
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    if (count <= 0) return;
    seedIfNeeded();
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat rotation = t.rotation();
    // Uniform over the spherical cap of the cone: cos(theta) uniform in [cos(angle), 1].
    const float cosMax = std::cos(clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad);
    for (int k = 0; k < count; ++k) {
        // A uniform angle would crowd particles around the axis. With coneAngle 60, cosMax is 0.5,
        // and a random value of 0.5 gives cosTheta 0.75.
        const float cosTheta = lerp(1.0f, cosMax, random_.value());
        // Rounding could take the difference just below zero, where sqrt gives NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        const float phi = random_.value() * 2 * kPi;
        const Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
        Particle p;
        p.position = origin;
        p.velocity = rotation * local * startSpeed;
        p.size = startSize;
        p.color = startColor;
        p.lifetime = startLifetime;
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float seconds) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (paused_ || !(seconds > 0)) return;
    const double dt = seconds;

    // The living first, so newborns start this frame at age 0 where they were emitted.
    const Vec3 gravity{0, -kGravity * gravityModifier, 0};
    for (Particle& p : particles_) {
        p.age += seconds;
        // Velocity changes first, so the position step already uses the new speed.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    const double cycle = std::max(0.0, static_cast<double>(duration));
    double emitting = dt;
    if (!looping) {
        // Only the part of the step inside the cycle emits: with duration 5 and time_ 4.9, a step
        // of 0.25 emits for 0.1 s.
        emitting = std::clamp(cycle - time_, 0.0, dt);
        time_ += dt;
        if (time_ >= cycle) cycleOver_ = true;
    } else {
        // Wrapping keeps the overshoot; a zero duration holds the clock at 0, while emission goes
        // on.
        time_ = cycle > 0 ? std::fmod(time_ + dt, cycle) : 0;
    }
    // The fraction carries over: 10 per second over 0.25 s owes 2.5, so 2 are spawned and 0.5
    // waits.
    emitDebt_ += std::max(0.0f, emissionRate) * emitting;
    const double whole = std::floor(emitDebt_ + kEmitSlack);
    // The slack can round up past the debt, which would leave a tiny negative remainder.
    emitDebt_ = std::max(0.0, emitDebt_ - whole);
    // The cap keeps the cast within int. Particles that find no room are dropped, not owed.
    if (whole > 0) spawn(static_cast<int>(std::min(whole, 1e6)));
    // Tested after spawning, so a last batch born in this step keeps the system playing.
    if (cycleOver_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("randomSeed", &ParticleSystem::randomSeed)
        .property<bool>("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); })
        .property<bool>("isPaused", [](const ParticleSystem& p) { return p.isPaused(); })
        .property<bool>("isEmitting", [](const ParticleSystem& p) { return p.isEmitting(); })
        .property<int>("particleCount", [](const ParticleSystem& p) { return p.particleCount(); })
        .property<float>("time", [](const ParticleSystem& p) { return p.time(); })
        .op("Play", &ParticleSystem::Play)
        .op("Stop", &ParticleSystem::Stop)
        .op("Pause", &ParticleSystem::Pause)
        .op("Clear", &ParticleSystem::Clear)
        .op("Emit", &ParticleSystem::Emit);
}

}  // namespace platform

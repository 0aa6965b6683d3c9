#pragma once
// ParticleSystem: emits particles from its object and moves them on the CPU, once per frame in
// the after-update phase with scaled time. The renderer draws the live particles as billboards.
//
// Particles are emitted at the object's world position, in a cone of `coneAngle` degrees about
// its forward axis, at `startSpeed`, and live in world space: moving the emitter does not drag
// the particles already out. Each system has its own random source, seeded from `randomSeed`
// (0: one number drawn from World::random() when it first emits), so a run repeats exactly.
//
// Play() starts a cycle of `duration` seconds (again and again when `looping`); Stop() ends the
// emission and lets the live particles finish their lives; Clear() removes them. A disabled
// system (or one on an inactive object) is frozen where it is.

#include <cstdint>
#include <vector>

#include "platform/core/after_update_phase.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"

namespace platform {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float size = 1;
    Color color = Color::white();
    float age = 0;       // seconds since it was emitted
    float lifetime = 1;  // it dies when its age reaches this
};

class ParticleSystem : public Component, public AfterUpdateTicker {
public:
    static void describe(TypeBuilder<ParticleSystem>& t);

    bool playOnAwake = true;  // plays whenever it becomes enabled
    bool looping = true;
    float duration = 5;        // seconds of one emission cycle
    float emissionRate = 10;   // particles per second
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    int maxParticles = 1000;
    float coneAngle = 25;      // half-angle in degrees; 0 emits straight along forward
    float gravityModifier = 0; // times 9.81 m/s^2 downwards
    int randomSeed = 0;

    void Play();
    void Stop();
    void Pause();
    void Clear();
    // Emits `count` particles now (within maxParticles), playing or not.
    void Emit(int count);

    // Between Play() and Stop(); a non-looping system stops by itself once its cycle is over
    // and its last particle has died.
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    // Playing, and within the emission time of its cycle.
    bool isEmitting() const;
    // Seconds into the current cycle.
    float time() const { return static_cast<float>(time_); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation by `seconds` (the after-update phase does this each frame).
    void simulate(float seconds);

    void onEnable() override;
    void onDisable() override;
    void tickAfterUpdate() override;

private:
    void seedIfNeeded();
    void spawn(int count);

    std::vector<Particle> particles_;
    Random random_;
    bool seeded_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool cycleOver_ = false;  // a non-looping cycle has run its duration
    double time_ = 0;
    double emitDebt_ = 0;     // fractional particles owed by the emission rate
};

}  // namespace platform

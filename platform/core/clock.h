#pragma once
// The world's clock: scaled and unscaled frame time, the fixed physics step and the time
// since start. Headless runs feed it a fixed frame time, so a run is deterministic.

#include <cstdint>

namespace platform {

struct Clock {
    static constexpr double kPhysicsStep = 0.02;
    // A long frame (a hitch, a breakpoint) is clamped so physics and timers do not lurch.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;
    static constexpr int kMaxPhysicsStepsPerFrame = 17;

    float timeScale = 1.0f;
    double deltaTime = 0;          // scaled frame time of the running frame
    double unscaledDeltaTime = 0;  // real frame time of the running frame
    double time = 0;               // scaled time since start (frame time, or step time in steps)
    double frameTime = 0;          // scaled time at the start of the running frame's updates
    double fixedTime = 0;          // scaled time of the physics steps done so far
    double realtime = 0;           // unscaled time since start
    double physicsAccumulator = 0;
    int64_t frameCount = 0;
    bool inPhysicsStep = false;
    bool inFrame = false;

    // The frame a wait begun now may end in at the earliest: the next one.
    int64_t nextFrame() const { return frameCount + (inFrame ? 1 : 0); }
};

}  // namespace platform

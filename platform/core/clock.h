#pragma once
// The world's clock: scaled and unscaled frame time, the fixed physics step and the time
// since start. Headless runs feed it a fixed frame time, so a run is deterministic.
//
// Two real clocks: `realtime` runs in every frame, `unscaledTime` only in the frames the game
// runs. They part while the application is paused (World::setApplicationPaused): its held
// frames move the real clock (what a full-screen ad runs on) but no time of the game's.

#include <cstdint>

namespace platform {

struct Clock {
    static constexpr double kPhysicsStep = 0.02;
    // A long frame (a hitch, a breakpoint) is clamped so physics and timers do not lurch.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;
    static constexpr int kMaxPhysicsStepsPerFrame = 17;

    // The one rule for due times (waits, delayed calls, delayed destruction, the ad network's
    // loads and closes): a due time is reached in the first frame whose clock is within this
    // share of that frame's step of it. Float seconds and summed frame times round apart, and
    // a wait of whole frames (0.1 s at 60 fps) must end on its frame, not one later.
    static constexpr double kDueTolerance = 0.01;
    // `now` is the clock after a frame that moved it by `step`.
    static bool reached(double now, double due, double step) {
        return now + kDueTolerance * (step > 0 ? step : 0) >= due;
    }

    float timeScale = 1.0f;
    double deltaTime = 0;          // scaled frame time of the running frame
    double unscaledDeltaTime = 0;  // real frame time of the running frame
    double time = 0;               // scaled time since start (frame time, or step time in steps)
    double frameTime = 0;          // scaled time at the start of the running frame's updates
    double fixedTime = 0;          // scaled time of the physics steps done so far
    double realtime = 0;           // unscaled time since start, held frames included
    double unscaledTime = 0;       // unscaled time of the game's frames: real-time waits count it
    double physicsAccumulator = 0;
    int64_t frameCount = 0;        // the game's frames; held frames are not counted
    int64_t heldFrames = 0;        // frames held by the application pause so far
    bool inPhysicsStep = false;
    bool inFrame = false;
    bool held = false;             // the running (or, between frames, the last) frame was held

    // The frame a wait begun now may end in at the earliest: the next one.
    int64_t nextFrame() const { return frameCount + (inFrame ? 1 : 0); }
    bool scaledReached(double due) const { return reached(time, due, deltaTime); }
    bool realReached(double due) const { return reached(unscaledTime, due, unscaledDeltaTime); }
};

}  // namespace platform

#pragma once
// FrameLoop: when the window's loop runs a frame and with how much time, and the background
// halt.
//
// Each frame gets the real time since the previous one (World::runFrame clamps long ones).
// While any halt reason holds (minimised, hidden, the app in the background) no frame runs at
// all: no physics, no routines, no time passes for the game, and the time scale is left alone.
// Halting releases every key, pointer and pad button and pauses the audio (AudioListener::pause,
// restored to what it was when the halt ends). The first frame after the halt gets the time
// that ran before the halt began plus the time since it ended, never the halted time, so the
// game goes on exactly where it was.
//
// The application pause (a full-screen ad) is not a halt: frames go on running so the ad's
// clock, its close button and its drawing do, and the world holds them (World::runFrame), so
// the game gets no time from them. Held frames still move the real clock, so real-time waits
// (a revive countdown) would run out while the player is in another window: losing the focus
// halts instead.

#include <cstdint>

namespace platform {
class World;
class Input;
}

// Unfocused: a desktop player who clicks into another window is away from the game; it waits
// for them exactly as it is (an open pause panel stays open, the time scale is untouched).
enum class HaltReason : unsigned { Minimized = 1, Hidden = 2, Background = 4, Unfocused = 8 };

class FrameLoop {
public:
    FrameLoop(platform::World& world, platform::Input& input);
    // Ends a halt that is still on (the audio pause goes back to what it was).
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Times are seconds on one steady clock. The first frame's time is measured from `now`.
    void start(double now);

    void setHalted(HaltReason reason, bool on, double now);
    bool halted() const { return reasons_ != 0; }
    bool halted(HaltReason reason) const { return (reasons_ & static_cast<unsigned>(reason)) != 0; }
    // Halted with the window still on screen (only the focus is elsewhere): worth redrawing
    // the last picture when the system asks.
    bool haltedButVisible() const { return reasons_ == static_cast<unsigned>(HaltReason::Unfocused); }

    // Runs one world frame of the time since the last one, unless halted. True when it ran.
    bool runFrame(double now);
    // The same with a given frame time (a replay's recorded one); `now` still times the next.
    bool runFrameOf(double seconds, double now);

    // The time the last frame was given; frames run (held ones included) and of them held by
    // the application pause; halts begun; seconds spent halted.
    double lastFrameTime() const { return lastFrameTime_; }
    int64_t framesRun() const { return framesRun_; }
    int64_t framesHeld() const { return framesHeld_; }
    int haltsBegun() const { return halts_; }
    double haltedSeconds() const { return haltedSeconds_; }

private:
    void beginHalt(double now, HaltReason reason);
    void endHalt(double now);

    platform::World& world_;
    platform::Input& input_;
    unsigned reasons_ = 0;
    double last_ = 0;
    double haltedAt_ = 0;
    bool pauseBefore_ = false;
    double lastFrameTime_ = 0;
    int64_t framesRun_ = 0;
    int64_t framesHeld_ = 0;
    int halts_ = 0;
    double haltedSeconds_ = 0;
};

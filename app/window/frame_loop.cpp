#include "app/window/frame_loop.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

FrameLoop::FrameLoop(platform::World& world, platform::Input& input) : world_(world), input_(input) {}

FrameLoop::~FrameLoop() {
    if (halted()) platform::AudioListener::pause = pauseBefore_;
}

void FrameLoop::start(double now) { last_ = now; }

void FrameLoop::setHalted(HaltReason reason, bool on, double now) {
    const bool was = halted();
    if (on)
        reasons_ |= static_cast<unsigned>(reason);
    else
        reasons_ &= ~static_cast<unsigned>(reason);
    if (!was && halted()) beginHalt(now, reason);
    if (was && !halted()) endHalt(now);
}

void FrameLoop::beginHalt(double now, HaltReason reason) {
    haltedAt_ = now;
    ++halts_;
    input_.releaseAll();
    pauseBefore_ = platform::AudioListener::pause;
    platform::AudioListener::pause = true;
    // The store writes through; the log is flushed line by line. Make sure the terminal has it
    // too, in case the system ends the halted app.
    platform::log::info(reason == HaltReason::Unfocused ? "halted: another window has the focus"
                                                        : "halted in the background");
    std::fflush(stdout);
    std::fflush(stderr);
}

void FrameLoop::endHalt(double now) {
    const double away = std::max(0.0, now - haltedAt_);
    haltedSeconds_ += away;
    // The halted time never reaches the game: the next frame is timed as if the halt had not
    // happened.
    last_ += away;
    platform::AudioListener::pause = pauseBefore_;
    platform::log::info("resumed after " + std::to_string(static_cast<int>(away * 1000)) + " ms in the background");
}

bool FrameLoop::runFrame(double now) { return runFrameOf(std::max(0.0, now - last_), now); }

bool FrameLoop::runFrameOf(double seconds, double now) {
    if (halted()) return false;
    lastFrameTime_ = seconds;
    last_ = now;
    world_.runFrame(lastFrameTime_);
    ++framesRun_;
    if (world_.frameHeld()) ++framesHeld_;
    return true;
}

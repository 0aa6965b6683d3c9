#pragma once
// InputPlayer: feeds a recorded input log back at the same polls, in place of whatever the
// window, the on-screen controls or anything else would give them. The caller runs each frame
// with nextFrameTime(); a poll whose clock is not the recorded one marks the replay out of step.

#include <cstdint>
#include <string>

#include "app/replay/input_log.h"
#include "platform/input/input_hook.h"

namespace platform {
class World;
class Input;
class VirtualInput;
}  // namespace platform

namespace replay {

class InputPlayer : public platform::InputHook {
public:
    InputPlayer(platform::World& world, platform::Input& input, platform::VirtualInput& virtualInput, InputLog log);
    ~InputPlayer() override;
    InputPlayer(const InputPlayer&) = delete;
    InputPlayer& operator=(const InputPlayer&) = delete;

    bool done() const { return next_ >= log_.frames.size(); }
    double nextFrameTime() const { return done() ? 0.0 : log_.frames[next_].frameTime; }
    int64_t framesPlayed() const { return static_cast<int64_t>(next_); }
    const InputLogHeader& header() const { return log_.header; }
    // Empty while the run keeps to the log; else where it left it.
    const std::string& outOfStep() const { return outOfStep_; }

    void rawPoll(std::vector<platform::RawInputEvent>& events) override;
    void virtualPoll(std::vector<platform::VirtualInputWrite>& writes) override;

private:
    platform::World& world_;
    platform::Input& input_;
    platform::VirtualInput& virtualInput_;
    InputLog log_;
    size_t next_ = 0;
    std::string outOfStep_;
};

}  // namespace replay

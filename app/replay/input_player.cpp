#include "app/replay/input_player.h"

#include <cstdio>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"

namespace replay {

InputPlayer::InputPlayer(platform::World& world, platform::Input& input, platform::VirtualInput& virtualInput,
                         InputLog log)
    : world_(world), input_(input), virtualInput_(virtualInput), log_(std::move(log)) {
    input_.setHook(this);
    virtualInput_.setHook(this);
}

InputPlayer::~InputPlayer() {
    input_.setHook(nullptr);
    virtualInput_.setHook(nullptr);
}

void InputPlayer::rawPoll(std::vector<platform::RawInputEvent>& events) {
    events.clear();  // live input has no say in a replay
    if (done()) return;
    const InputLogFrame& f = log_.frames[next_];
    const platform::Clock& c = world_.clock();
    if (outOfStep_.empty() && (c.realtime != f.clock || c.unscaledDeltaTime != f.frameTime)) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "frame %zu: clock %a recorded, %a here (frame time %a, %a)", next_ + 1, f.clock,
                      c.realtime, f.frameTime, c.unscaledDeltaTime);
        outOfStep_ = buf;
    }
    events = f.events;
}

void InputPlayer::virtualPoll(std::vector<platform::VirtualInputWrite>& writes) {
    writes.clear();
    if (done()) return;
    writes = log_.frames[next_].writes;
    // One frame is both polls; a lone virtual poll takes a frame of its own, as it was recorded.
    ++next_;
}

}  // namespace replay

#pragma once
// InputRecorder: writes each frame's input, as the input polls receive it, to an input log.
// A frame's line is written when the next frame polls (or at finish), so it holds everything
// both polls took.

#include <filesystem>
#include <optional>

#include "app/replay/input_log.h"
#include "platform/input/input_hook.h"

namespace platform {
class World;
class Input;
class VirtualInput;
}  // namespace platform

namespace replay {

class InputRecorder : public platform::InputHook {
public:
    // Throws InputLogError when the file cannot be written.
    InputRecorder(platform::World& world, platform::Input& input, platform::VirtualInput& virtualInput,
                  const std::filesystem::path& file, const InputLogHeader& header);
    InputRecorder(platform::World& world, platform::Input& input, platform::VirtualInput& virtualInput,
                  std::ostream& out, const InputLogHeader& header);
    ~InputRecorder() override;

    void rawPoll(std::vector<platform::RawInputEvent>& events) override;
    void virtualPoll(std::vector<platform::VirtualInputWrite>& writes) override;

    // Writes the last frame and the end line; the recorder then lets go of the input.
    void finish();
    int64_t frames() const { return writer_.frames() + (pending_ ? 1 : 0); }

private:
    void detach();
    platform::World& world_;
    platform::Input* input_;
    platform::VirtualInput* virtualInput_;
    InputLogWriter writer_;
    std::optional<InputLogFrame> pending_;
};

}  // namespace replay

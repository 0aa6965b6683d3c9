/*
 * Collects what the two input polls deliver and writes it to a log, one record per frame. The raw
 * poll opens a pending record, the virtual poll appends to it, and the next raw poll or finish()
 * passes it to the writer. Within a frame the raw poll has to come first, or the writes join the
 * record before.
 */
#include "app/replay/input_recorder.h"

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"

namespace replay {

InputRecorder::InputRecorder(platform::World& world, platform::Input& input, platform::VirtualInput& virtualInput,
                             const std::filesystem::path& file, const InputLogHeader& header)
    : world_(world), input_(&input), virtualInput_(&virtualInput), writer_(file, header) {
    // The hooks are set only once the writer exists: if opening the log throws, the input holds no
    // pointer to a half-built recorder.
    input_->setHook(this);
    virtualInput_->setHook(this);
}

InputRecorder::InputRecorder(platform::World& world, platform::Input& input, platform::VirtualInput& virtualInput,
                             std::ostream& out, const InputLogHeader& header)
    : world_(world), input_(&input), virtualInput_(&virtualInput), writer_(out, header) {
    input_->setHook(this);
    virtualInput_->setHook(this);
}

InputRecorder::~InputRecorder() { finish(); }

void InputRecorder::detach() {
    if (input_) input_->setHook(nullptr);
    if (virtualInput_) virtualInput_->setHook(nullptr);
    input_ = nullptr;
    virtualInput_ = nullptr;
}

void InputRecorder::rawPoll(std::vector<platform::RawInputEvent>& events) {
    if (pending_) writer_.frame(*pending_);
    const platform::Clock& c = world_.clock();
    pending_ = InputLogFrame{c.unscaledDeltaTime, c.realtime, events, {}};
}

void InputRecorder::virtualPoll(std::vector<platform::VirtualInputWrite>& writes) {
    // A poll without its frame (the virtual input polled on its own) still counts as one.
    if (!pending_) {
        const platform::Clock& c = world_.clock();
        pending_ = InputLogFrame{c.unscaledDeltaTime, c.realtime, {}, {}};
    }
    pending_->writes.insert(pending_->writes.end(), writes.begin(), writes.end());
}

void InputRecorder::finish() {
    // The destructor calls finish() again after an explicit call. By then the pointers are null
    // and nothing is pending, so the input is left alone and no frame is written twice.
    detach();
    if (pending_) writer_.frame(*pending_);
    pending_.reset();
    writer_.finish();
}

}  // namespace replay

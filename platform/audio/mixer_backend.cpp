/*
 * Connects the main thread to the mixer with one queue of commands going out and one of finished
 * voice ids coming back. Starting a voice parks a share of its clip in held_, so the raw pointer
 * in the command stays good until flush reads that voice's id from the return queue. Commands that
 * do not fit wait in backlog_, and flush moves them on in order.
 */
#include "platform/audio/mixer_backend.h"

#include "platform/core/log.h"

namespace platform {

namespace {
constexpr size_t kCommandQueue = 4096;
}

MixerBackend::MixerBackend(int sampleRate)
    : mixer_(sampleRate, kMaxVoices), toMixer_(kCommandQueue), fromMixer_(kMaxVoices) {}

void MixerBackend::send(const MixCommand& command) {
    // Anything already waiting goes first, even if the queue has room again; otherwise a Stop
    // could overtake its own Start.
    if (!backlog_.empty() || !toMixer_.push(command)) backlog_.push_back(command);
}

void MixerBackend::start(uint32_t voice, std::shared_ptr<const ClipSamples> clip, const VoiceParams& params,
                         double position) {
    // Each held voice retires exactly once, so with this bound the way back never fills up.
    if (!clip || held_.size() >= kMaxVoices) {
        if (clip && !warnedFull_) log::error("audio: too many sounds at once; some are dropped");
        warnedFull_ = true;
        return;
    }
    MixCommand c;
    c.kind = MixCommand::Kind::Start;
    c.voice = voice;
    c.clip = clip.get();
    c.params = params;
    c.position = position;
    // Stored before sending, since the mixer may pick the command up at once and read the clip
    // through its raw pointer.
    held_[voice] = std::move(clip);
    send(c);
}

void MixerBackend::update(uint32_t voice, const VoiceParams& params) {
    MixCommand c;
    c.kind = MixCommand::Kind::Update;
    c.voice = voice;
    c.params = params;
    send(c);
}

void MixerBackend::seek(uint32_t voice, double position) {
    MixCommand c;
    c.kind = MixCommand::Kind::Seek;
    c.voice = voice;
    c.position = position;
    send(c);
}

void MixerBackend::stop(uint32_t voice) {
    MixCommand c;
    c.kind = MixCommand::Kind::Stop;
    c.voice = voice;
    send(c);
}

void MixerBackend::setMaster(float gain, bool halted) {
    MixCommand c;
    c.kind = MixCommand::Kind::Master;
    c.master = gain;
    c.halted = halted;
    send(c);
}

void MixerBackend::flush() {
    while (!backlog_.empty() && toMixer_.push(backlog_.front())) backlog_.pop_front();
    uint32_t id;
    while (fromMixer_.pop(id)) held_.erase(id);
}

void MixerBackend::renderBlock(float* out, int frames) {
    MixCommand c;
    while (toMixer_.pop(c)) mixer_.apply(c);
    mixer_.render(out, frames);
    mixer_.takeRetired([this](uint32_t id) { fromMixer_.push(id); });
}

}  // namespace platform

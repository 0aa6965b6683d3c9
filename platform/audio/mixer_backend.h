#pragma once
// MixerBackend: a backend with a mixer behind a pair of lock-free queues. The main thread sends
// commands and frees clip data once the mixer says it is done with a voice; the mixer side
// (renderBlock) may run on another thread and neither locks nor allocates.

#include <deque>
#include <memory>
#include <unordered_map>

#include "platform/audio/audio_backend.h"
#include "platform/audio/mixer.h"
#include "platform/audio/spsc_ring.h"

namespace platform {

class MixerBackend : public AudioBackend {
public:
    // Voices the mixer may hold at once, counting those on their way in or out.
    static constexpr size_t kMaxVoices = 256;

    void start(uint32_t voice, std::shared_ptr<const ClipSamples> clip, const VoiceParams& params,
               double position) override;
    void update(uint32_t voice, const VoiceParams& params) override;
    void seek(uint32_t voice, double position) override;
    void stop(uint32_t voice) override;
    void setMaster(float gain, bool halted) override;
    void flush() override;

    int sampleRate() const { return mixer_.sampleRate(); }
    // Clip data held for the mixer.
    size_t heldVoices() const { return held_.size(); }

protected:
    explicit MixerBackend(int sampleRate);
    // Before the mixer side first runs.
    void setSampleRate(int rate) { mixer_.setSampleRate(rate); }
    // Mixer side: takes the commands that have arrived, renders `frames` stereo frames and
    // reports the voices that retired.
    void renderBlock(float* out, int frames);

private:
    void send(const MixCommand& command);

    Mixer mixer_;
    SpscRing<MixCommand> toMixer_;
    SpscRing<uint32_t> fromMixer_;
    std::deque<MixCommand> backlog_;  // what did not fit in the queue yet
    std::unordered_map<uint32_t, std::shared_ptr<const ClipSamples>> held_;
    bool warnedFull_ = false;
};

}  // namespace platform

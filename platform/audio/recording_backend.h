#pragma once
// RecordingBackend: for tests. Keeps an ordered log of what the audio system did and mixes
// each frame's share of samples on the main thread as the frame starts, so the output of the
// frames run so far can be examined.

#include <vector>

#include "platform/audio/mixer_backend.h"

namespace platform {

class RecordingBackend final : public MixerBackend {
public:
    // A low rate keeps test buffers small.
    explicit RecordingBackend(int sampleRate = 48000);

    std::string name() const override { return "recording"; }
    void advance(double seconds) override;
    void note(const AudioEvent& event) override { events_.push_back(event); }

    const std::vector<AudioEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }

    // The mixed output so far: stereo frames, interleaved, at sampleRate(). Frame k covers
    // unscaled time from k / sampleRate().
    const std::vector<float>& mixed() const { return mixed_; }
    int64_t mixedFrames() const { return static_cast<int64_t>(mixed_.size() / Mixer::kChannels); }
    // Copies one channel of frames [from, from + count) (clipped to what was mixed).
    std::vector<float> channel(int channel, int64_t from = 0, int64_t count = -1) const;

private:
    std::vector<AudioEvent> events_;
    std::vector<float> mixed_;
    double elapsed_ = 0;
};

}  // namespace platform

/*
 * Mixes on the calling thread, as many frames as the running time has gained since the last
 * advance, and appends them to one growing buffer that channel() copies from.
 */
#include "platform/audio/recording_backend.h"

#include <algorithm>
#include <cmath>

namespace platform {

RecordingBackend::RecordingBackend(int sampleRate) : MixerBackend(sampleRate) {}

void RecordingBackend::advance(double seconds) {
    flush();
    // Count frames from the total time, so rounding never drifts.
    const int64_t before = mixedFrames();
    elapsed_ += seconds;
    // At 1000 Hz, four steps of 0.0004 s bring the total to 0, 1, 1 and 2 frames; rounding each
    // step alone would give none.
    const int64_t after = std::llround(elapsed_ * sampleRate());
    if (after > before) {
        mixed_.resize(static_cast<size_t>(after) * Mixer::kChannels);
        renderBlock(mixed_.data() + before * Mixer::kChannels, static_cast<int>(after - before));
    }
    // Frees the clips of voices that retired in this block.
    flush();
}

std::vector<float> RecordingBackend::channel(int channel, int64_t from, int64_t count) const {
    const int64_t total = mixedFrames();
    from = std::clamp<int64_t>(from, 0, total);
    const int64_t end = count < 0 ? total : std::min(total, from + count);
    std::vector<float> out;
    out.reserve(static_cast<size_t>(end - from));
    for (int64_t k = from; k < end; ++k) out.push_back(mixed_[static_cast<size_t>(k) * Mixer::kChannels + channel]);
    return out;
}

}  // namespace platform

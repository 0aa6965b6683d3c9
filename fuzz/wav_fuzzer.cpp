// libFuzzer target: WAV bytes in. Bad input must end in an AudioFileError; what decodes must be
// whole frames of mono or stereo samples in [-1, 1] at a positive rate.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/audio/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::ClipSamples clip;
    try {
        clip = platform::decodeWav(std::span<const uint8_t>(data, size), "fuzz.wav");
    } catch (const platform::AudioFileError&) {
        return 0;
    }
    if (clip.rate <= 0 || (clip.channels != 1 && clip.channels != 2)) abort();
    if (clip.data.empty() || clip.data.size() % static_cast<size_t>(clip.channels) != 0) abort();
    for (const float s : clip.data)
        if (!(s >= -1.0f && s <= 1.0f)) abort();
    return 0;
}

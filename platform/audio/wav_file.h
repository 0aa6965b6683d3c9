#pragma once
// WAV files: a small RIFF reader for 8- and 16-bit PCM, mono or stereo, at any rate. The
// samples come out as floats in [-1, 1], the mixer's own format.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A sound file that cannot be used; the message starts with the file's name.
class AudioFileError : public std::runtime_error {
public:
    explicit AudioFileError(const std::string& what) : std::runtime_error(what) {}
};

// Decoded sound: interleaved by channel, one float per sample.
struct ClipSamples {
    int rate = 0;
    int channels = 0;
    std::vector<float> data;

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(data.size()) / channels : 0; }
};

// Parses the bytes of a WAV file; `name` names it in error messages. Throws AudioFileError.
ClipSamples decodeWav(std::span<const uint8_t> bytes, const std::string& name);
// Reads and parses a file. Throws AudioFileError (also when the file cannot be read).
ClipSamples readWavFile(const std::filesystem::path& file, const std::string& name);

}  // namespace platform

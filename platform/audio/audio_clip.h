#pragma once
// AudioClip: a sound held in memory, ready for the mixer. Scenes refer to clips as
// "clip:sounds/click.wav"; clips loaded that way live as long as the program.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/wav_file.h"
#include "platform/core/object.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {

class AudioClip final : public Object {
public:
    static void describe(TypeBuilder<AudioClip>& t);

    AudioClip(std::string name, ClipSamples samples);

    // Reads a WAV file; the clip is named after the file's stem. Throws AudioFileError whose
    // message starts with `displayName` (the file's path when empty).
    static std::unique_ptr<AudioClip> load(const std::filesystem::path& file, const std::string& displayName = {});

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const { return length_; }
    int frequency() const { return samples_->rate; }
    int channels() const { return samples_->channels; }
    int64_t sampleFrames() const { return samples_->frames(); }
    // Shared with the mixer, which may still read them after the clip is gone.
    const std::shared_ptr<const ClipSamples>& samples() const { return samples_; }

private:
    std::string name_;
    std::shared_ptr<const ClipSamples> samples_;
    float length_ = 0;
};

}  // namespace platform

/*
 * Wraps decoded samples in an immutable shared buffer that voices can keep after the clip is
 * freed; load() decodes a WAV file and hands the result to the constructor.
 */
#include "platform/audio/audio_clip.h"
#include "platform/core/type_builder.h"

namespace platform {

AudioClip::AudioClip(std::string name, ClipSamples samples)
    : name_(std::move(name)), samples_(std::make_shared<const ClipSamples>(std::move(samples))) {
    // Divided as doubles, so long clips keep their precision until the final narrowing; 66150
    // frames at 44100 give 1.5 seconds, and a rate of zero gives 0.
    length_ = samples_->rate > 0 ? static_cast<float>(static_cast<double>(samples_->frames()) / samples_->rate) : 0.0f;
}

std::unique_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file, const std::string& displayName) {
    ClipSamples samples = readWavFile(file, displayName.empty() ? file.string() : displayName);
    return std::make_unique<AudioClip>(file.stem().string(), std::move(samples));
}

void AudioClip::describe(TypeBuilder<AudioClip>& t) {
    t.property<std::string>("name", [](const AudioClip& c) { return c.name(); })
        .property<float>("length", [](const AudioClip& c) { return c.length(); })
        .property<int>("frequency", [](const AudioClip& c) { return c.frequency(); })
        .property<int>("channels", [](const AudioClip& c) { return c.channels(); })
        .property<int>("samples", [](const AudioClip& c) { return static_cast<int>(c.sampleFrames()); });
}

}  // namespace platform

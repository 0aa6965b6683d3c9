#include "platform/audio/audio_clip.h"

namespace platform {

AudioClip::AudioClip(std::string name, ClipSamples samples)
    : name_(std::move(name)), samples_(std::make_shared<const ClipSamples>(std::move(samples))) {
    length_ = samples_->rate > 0 ? static_cast<float>(static_cast<double>(samples_->frames()) / samples_->rate) : 0.0f;
}

std::unique_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file, const std::string& displayName) {
    ClipSamples samples = readWavFile(file, displayName.empty() ? file.string() : displayName);
    return std::make_unique<AudioClip>(file.stem().string(), std::move(samples));
}

}  // namespace platform

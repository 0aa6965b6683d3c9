#pragma once
// SdlAudioBackend: the default output device through SDL. SDL's audio thread runs the mixer;
// the main thread hands it commands through the mixer backend's lock-free queues.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/mixer_backend.h"

namespace platform {

class SdlAudioBackend final : public MixerBackend {
public:
    // Opens the default output device; null with `error` set when no device opens. `driver`
    // picks an SDL audio driver by name ("dummy" in tests) when SDL's audio is not running yet.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error, const char* driver = nullptr);
    ~SdlAudioBackend() override;

    std::string name() const override;

    // SDL's audio thread only.
    void fill(uint8_t* stream, int bytes);

private:
    SdlAudioBackend();

    uint32_t device_ = 0;
    std::string driver_;
};

}  // namespace platform

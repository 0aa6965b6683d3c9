#include "platform/audio/sdl_backend.h"

#include <SDL.h>

#include <cstring>

#include "platform/audio/alsa_messages.h"

namespace platform {

namespace {

void SDLCALL fillFromSdl(void* backend, Uint8* stream, int bytes) {
    static_cast<SdlAudioBackend*>(backend)->fill(stream, bytes);
}

}  // namespace

SdlAudioBackend::SdlAudioBackend() : MixerBackend(48000) {}

std::unique_ptr<AudioBackend> openOutputDevice(std::string& error) { return SdlAudioBackend::open(error); }

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error, const char* driver) {
    routeAlsaMessagesToLog();
    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    const int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    if (initialised != 0) {
        error = std::string("SDL audio does not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 1024;  // about 21 ms at 48 kHz
    want.callback = fillFromSdl;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // The device may pick its own rate (the mixer follows it); the sample format and channels
    // stay ours, SDL converts them if it must.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        error = std::string("no audio device opens: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->device_ = device;
    const char* name = SDL_GetCurrentAudioDriver();
    backend->driver_ = name ? name : "?";
    // The device starts paused: the mixer's rate is settled before its thread first runs.
    backend->setSampleRate(have.freq);
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) {
        // Joins the audio thread; only then may the clip data go.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::string SdlAudioBackend::name() const {
    return "sdl (" + driver_ + ", " + std::to_string(sampleRate()) + " Hz)";
}

void SdlAudioBackend::fill(uint8_t* stream, int bytes) {
    const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kChannels);
    renderBlock(reinterpret_cast<float*>(stream), frames);
    const int rest = bytes - frames * static_cast<int>(sizeof(float) * Mixer::kChannels);
    if (rest > 0) std::memset(stream + bytes - rest, 0, static_cast<size_t>(rest));
}

}  // namespace platform

#pragma once
// Where the audio system's voices go: an output device, nowhere, or a recording for tests.
// The audio system keeps the play positions itself, from the frame's unscaled time, so what
// scripts read (isPlaying, time) is the same whatever the backend; a backend only makes sound.
// Every call comes from the main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/mixer.h"

namespace platform {

// What happened, for the recording backend's log.
struct AudioEvent {
    enum class Kind { Play, OneShot, Stop, Pause, UnPause };
    Kind kind = Kind::Play;
    std::string clip;    // the clip's name
    float volume = 0;    // the source's volume times the one-shot scale (0 when muted)
    float pitch = 1;
    double time = 0;     // unscaled seconds since the world started
    int64_t frame = 0;   // the world's frame count
    std::string source;  // "/Object/Path:AudioSource"
};

const char* toString(AudioEvent::Kind kind);

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string name() const = 0;

    // A new voice; `clip` stays alive for as long as the backend may read it.
    virtual void start(uint32_t voice, std::shared_ptr<const ClipSamples> clip, const VoiceParams& params,
                       double position) {}
    virtual void update(uint32_t voice, const VoiceParams& params) {}
    virtual void seek(uint32_t voice, double position) {}
    virtual void stop(uint32_t voice) {}
    virtual void setMaster(float gain, bool halted) {}
    // Hands the commands so far to the mixer (end of each frame).
    virtual void flush() {}
    // `seconds` of unscaled time have passed (start of each frame).
    virtual void advance(double seconds) {}
    virtual void note(const AudioEvent& event) {}
};

// Makes no sound: headless runs.
class SilentAudioBackend final : public AudioBackend {
public:
    std::string name() const override { return "silent"; }
};

// The system's default output device (SdlAudioBackend); null with `error` set when none opens.
std::unique_ptr<AudioBackend> openOutputDevice(std::string& error);

}  // namespace platform

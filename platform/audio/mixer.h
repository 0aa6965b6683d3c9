#pragma once
// Mixer: sums the playing voices into stereo float frames. It runs wherever the backend puts
// it (SDL's audio thread, or the main thread when recording) and only ever sees the commands
// it is handed, never a component.

#include <cstdint>
#include <vector>

#include "platform/audio/wav_file.h"

namespace platform {

struct VoiceParams {
    float gain = 1;   // the source's volume, mute and one-shot scale, before the master volume
    float pitch = 1;  // playback rate; resampled on the fly
    bool loop = false;
    bool paused = false;
};

struct MixCommand {
    enum class Kind : uint8_t { Start, Update, Seek, Stop, Master };
    Kind kind = Kind::Stop;
    uint32_t voice = 0;
    const ClipSamples* clip = nullptr;  // Start: kept alive by the sender until the voice retires
    VoiceParams params;                 // Start, Update
    double position = 0;                // Start, Seek: seconds into the clip
    float master = 1;                   // Master
    bool halted = false;                // Master: everything holds its place, silent
};

class Mixer {
public:
    static constexpr int kChannels = 2;

    explicit Mixer(int sampleRate, size_t maxVoices = 256);

    int sampleRate() const { return rate_; }
    // Before the first block only.
    void setSampleRate(int rate);

    void apply(const MixCommand& command);
    // Writes `frames` stereo frames (interleaved) to `out`.
    void render(float* out, int frames);

    // The voices that finished or were stopped since the last call, in the order they went.
    template <class F>
    void takeRetired(F&& f) {
        for (uint32_t id : retired_) f(id);
        retired_.clear();
    }
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        uint32_t id = 0;
        const ClipSamples* clip = nullptr;
        double position = 0;  // in the clip's frames
        float pitch = 1;
        float target = 1;  // the gain asked for
        float gain = 1;    // the gain now; moves towards its aim in short ramps, so changes do not click
        bool loop = false;
        bool paused = false;
        bool stopping = false;
    };

    Voice* find(uint32_t id);
    // Mixes one voice into `out`; false when it has finished.
    bool mixVoice(Voice& v, float* out, int frames);
    void retire(size_t index);

    int rate_;
    size_t maxVoices_;
    float rampStep_;  // the largest gain change per frame
    std::vector<Voice> voices_;
    std::vector<uint32_t> retired_;
    float master_ = 1;
    float masterTarget_ = 1;
    bool halted_ = false;
};

}  // namespace platform

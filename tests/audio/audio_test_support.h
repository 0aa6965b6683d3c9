#pragma once
// Shared by the audio tests: the types registered once, WAV bytes built to order, clips made
// from plain numbers, and the world fixture with an audio system on a recording or silent
// backend.
// Test suites are named audio_* so that `ctest -R audio` picks them all.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "tests/support/world_fixture.h"

namespace audiotest {

using platform::AudioClip;
using platform::AudioEvent;
using platform::AudioListener;
using platform::AudioSource;
using platform::AudioSystem;
using platform::GameObject;
using platform::RecordingBackend;

// Plays its source's clip or a one-shot from its own update, inside a frame.
class Player : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Player>& t);

    platform::Ref<AudioSource> source;
    platform::Ref<AudioClip> oneShot;
    bool playNext = false;
    void update() override {
        if (!playNext) return;
        playNext = false;
        if (oneShot)
            source->PlayOneShot(oneShot.get());
        else
            source->Play();
    }
};

// Registers the core and audio types, and Player as "AudioTestPlayer", once per test program.
void ensureAudioTypes();

// A WAV file's bytes; each part can be spoiled for the error cases.
struct WavLayout {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    int blockAlign = -1;  // -1: what the format implies
    std::vector<uint8_t> data;
    bool extensible = false;
    bool listChunkFirst = false;  // an odd-sized chunk before fmt, as some tools write
};
std::vector<uint8_t> wavBytes(const WavLayout& layout);
std::vector<uint8_t> pcm16(const std::vector<int16_t>& samples);
void writeFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

// A mono clip whose sample k is f(k), at `rate`.
std::unique_ptr<AudioClip> makeClip(const std::string& name, int rate, int frames,
                                    const std::function<float(int)>& f);
// A mono clip holding one level throughout.
std::unique_ptr<AudioClip> constantClip(const std::string& name, int rate, double seconds, float level);

float peak(const std::vector<float>& samples);
// Frames up to the last one louder than `threshold`, plus one: how long the sound lasted.
int64_t soundingFrames(const std::vector<float>& samples, float threshold = 1e-4f);

// A world and an audio system; the recording backend unless the test asks for none.
class AudioTest : public testsupport::WorldFixture {
protected:
    static constexpr int kRate = 8000;  // low, so recorded buffers stay small
    // Frames of a physics step's length: 160 output frames each at 8 kHz.
    static constexpr double kDt = 0.02;
    static constexpr int kPerFrame = 160;
    static constexpr int kRampFrames = 40;  // a source's 5 ms fade at 8 kHz

    void SetUp() override;
    void TearDown() override;
    // Recreates the audio system on the silent backend.
    void useSilentBackend();

    AudioSource* sourceObject(const std::string& name, AudioClip* clip = nullptr, bool playOnAwake = false);
    const std::vector<AudioEvent>& events() const { return recording->events(); }
    std::vector<float> left(int64_t from = 0, int64_t count = -1) const { return recording->channel(0, from, count); }

    // Runs n frames of kDt.
    void steps(int n) { frames(n, kDt); }

    std::unique_ptr<AudioSystem> audio;
    RecordingBackend* recording = nullptr;  // null on the silent backend
};

}  // namespace audiotest

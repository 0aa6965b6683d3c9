#pragma once
// AudioSystem: the session's sound. It keeps every voice's play position on the main thread,
// advancing it with the frame's unscaled time as each frame starts, so isPlaying and time read
// the same with any backend. At the start and at the end of each frame it reads the sources'
// volume, pitch, mute and loop and the listener's master volume and pause, and hands what
// changed to the backend, which makes the sound.
//
// A sound started during a frame is heard from the end of that frame; its time reads 0 until
// the next frame starts. One audio system per session; destroy it before its world.
//
// The application pause (World::setApplicationPaused) pauses every sound in place and resumes
// them when it ends; a sound the game paused itself stays paused, and one started during the
// pause waits for its end. isPlaying reads as before: the sound is held, not stopped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace platform {

class AudioClip;
class AudioSource;

class AudioSystem final : public FrameSubsystem {
public:
    // More than this many sounds at once are refused (with one log line).
    static constexpr size_t kMaxVoices = 128;

    // Joins the world's frame.
    AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The newest audio system alive; current() throws when there is none.
    static AudioSystem& current();
    static AudioSystem* currentOrNull();

    AudioBackend& backend() const { return *backend_; }
    World& world() const { return world_; }
    // Sounds playing or paused.
    size_t voiceCount() const { return voices_.size(); }

    // ---- for AudioSource
    // Plays `clip` as the source's own clip, cutting the one it played before.
    void play(AudioSource& source, AudioClip& clip);
    void playOneShot(AudioSource& source, AudioClip& clip, float volumeScale);
    // Everything the source plays, or only its own clip.
    void stop(AudioSource& source, bool clipOnly);
    void pause(AudioSource& source, bool paused);
    bool isPlaying(const AudioSource& source) const;
    double time(const AudioSource& source) const;
    void seek(AudioSource& source, double seconds);
    // Every sound of every source, at once.
    void stopAll();

    void pollInput() override;
    void endFrame() override;
    void applicationPause(bool paused) override;

private:
    struct Voice {
        uint32_t id = 0;
        ObjectId source;
        Ref<AudioClip> clip;  // the source's own clip: a new one there stops this voice
        std::string clipName;
        double length = 0;    // seconds
        double position = 0;  // seconds
        float volumeScale = 1;
        bool oneShot = false;
        bool paused = false;  // by the game
        bool held = false;    // by the application pause
        VoiceParams sent;
    };

    void start(AudioSource& source, AudioClip& clip, bool oneShot, float volumeScale);
    VoiceParams paramsFor(const AudioSource& source, const Voice& voice) const;
    void note(AudioEvent::Kind kind, const Voice& voice, const AudioSource* source);
    void syncMaster();
    void sync();
    void advance(double seconds);

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    uint32_t nextVoice_ = 1;
    float sentMaster_ = -1;
    bool sentHalted_ = false;
    bool appPaused_ = false;
    bool warnedFull_ = false;
    AudioSystem* previous_ = nullptr;
};

}  // namespace platform

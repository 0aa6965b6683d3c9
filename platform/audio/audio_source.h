#pragma once
// AudioSource: plays clips on its object. Play() plays the source's own clip from the start,
// cutting what that clip was playing; PlayOneShot() adds overlapping plays of any clip that
// nothing but Stop() (or disabling the source) cuts short. Volume, pitch, mute and loop are read
// every frame and apply to what is playing. Disabling the component or deactivating its object
// stops everything it plays; enabling it again with playOnAwake set plays the clip again.

#include "platform/audio/audio_clip.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/unit_interval.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {

class AudioSource final : public Component {
public:
    static void describe(TypeBuilder<AudioSource>& t);

    Ref<AudioClip> clip;
    UnitInterval volume = 1.0f;
    // Playback rate, which also shifts the pitch; kept within [kMinPitch, kMaxPitch].
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    // Silent, but the play position still moves.
    bool mute = false;

    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 16.0f;

    void Play();
    void Stop();
    // Pause holds what is playing (one-shots too); UnPause carries on from there.
    void Pause();
    void UnPause();
    void PlayOneShot(AudioClip* oneShot);
    void PlayOneShot(AudioClip* oneShot, float volumeScale);
    // Assigning another clip stops the one playing.
    void setClip(AudioClip* newClip);

    // The clip or a one-shot is sounding (not paused). True during the listener's pause.
    bool isPlaying() const;
    // Seconds into the clip played by Play(); 0 when it is not playing or paused.
    float time() const;
    // Moves the playing clip; ignored when nothing plays.
    void setTime(float seconds);

    // The pitch the mixer uses.
    float effectivePitch() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace platform

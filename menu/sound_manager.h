#pragma once
// The one sound manager of a run: made in the start-up scene and kept alive across scene loads.
// Its own audio source plays music; the audio source of `resource` (a child) plays effects, one
// at a time (a new effect cuts the one playing). A second sound manager arriving with a later
// scene removes itself, so the music of the first plays on.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class SoundManager : public platform::Component {
public:
    static void describe(platform::TypeBuilder<SoundManager>& t);

    static platform::Ref<SoundManager> Instance;

    platform::Ref<platform::GameObject> resource;
    platform::Ref<platform::AudioClip> BgSound;
    platform::Ref<platform::AudioClip> menuSound;
    platform::Ref<platform::AudioClip> click;
    platform::Ref<platform::AudioClip> LevelComplete;
    platform::Ref<platform::AudioClip> levelFail;
    platform::Ref<platform::AudioClip> bubblesound;
    platform::Ref<platform::AudioClip> reversesound;
    platform::Ref<platform::AudioClip> horn;
    platform::Ref<platform::AudioClip> explesion;
    platform::Ref<platform::AudioClip> cameraShutter;

    void awake() override;

    void PlayAudio(platform::AudioClip* clip);
    void PlayOneShotSounds(platform::AudioClip* clip);
    void PlayOneShotSounds(platform::AudioClip* clip, float vol);
    // The click of every button, from the live sound manager; nothing when there is none.
    static void PlayClick();
    void PlayCameraShutterSound();
    void PlayLevelFailSound();
    void PlayBubbleSound();
    void PlayHornSound();
    void playreverseSound();
    void PlayExplesionSound();

private:
    platform::AudioSource* musicSource() const;
    platform::AudioSource* effectSource() const;
};

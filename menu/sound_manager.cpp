#include "menu/sound_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

platform::Ref<SoundManager> SoundManager::Instance;

void SoundManager::awake() {
    SoundManager* live = Instance.get();
    if (live && live != this) {
        world().destroy(&gameObject());
        return;
    }
    Instance = this;
    world().dontDestroyOnLoad(&gameObject());
    PlayAudio(menuSound.get());
}

platform::AudioSource* SoundManager::musicSource() const { return getComponent<platform::AudioSource>(); }

platform::AudioSource* SoundManager::effectSource() const {
    platform::GameObject* r = resource.get();
    return r ? r->getComponent<platform::AudioSource>() : nullptr;
}

void SoundManager::PlayAudio(platform::AudioClip* clip) {
    if (platform::AudioSource* s = musicSource()) {
        s->setClip(clip);
        s->Play();
    }
}

void SoundManager::PlayOneShotSounds(platform::AudioClip* clip) {
    if (platform::AudioSource* s = effectSource()) {
        s->setClip(clip);
        s->Play();
    }
}

void SoundManager::PlayOneShotSounds(platform::AudioClip* clip, float vol) {
    if (platform::AudioSource* s = effectSource()) s->volume = vol;
    PlayOneShotSounds(clip);
}

void SoundManager::PlayCameraShutterSound() { PlayOneShotSounds(cameraShutter.get()); }
void SoundManager::PlayLevelFailSound() { PlayOneShotSounds(levelFail.get()); }
void SoundManager::PlayBubbleSound() { PlayOneShotSounds(bubblesound.get()); }
void SoundManager::PlayHornSound() { PlayOneShotSounds(horn.get()); }
void SoundManager::playreverseSound() { PlayOneShotSounds(reversesound.get()); }
void SoundManager::PlayExplesionSound() { PlayOneShotSounds(explesion.get()); }

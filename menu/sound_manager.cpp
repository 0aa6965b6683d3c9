/*
 * Keeps one live instance in a static reference and sends sounds to two audio sources, one on its
 * own object for music and one on the `resource` object for effects. awake claims the instance and
 * starts the menu music. The named effect methods pass their clip to PlayOneShotSounds, which puts
 * it on the effect source and plays it. When a source is missing, the call does nothing.
 */
#include "menu/sound_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

platform::Ref<SoundManager> SoundManager::Instance;

void SoundManager::awake() {
    // If Instance is empty, this manager goes on to claim it. The `live != this` test keeps the
    // live manager from destroying itself.
    SoundManager* live = Instance.get();
    if (live && live != this) {
        // The whole game object goes, not just this component. The return then keeps the duplicate
        // from replacing Instance or starting the menu music.
        world().destroy(&gameObject());
        return;
    }
    Instance = this;
    world().dontDestroyOnLoad(&gameObject());
    PlayAudio(menuSound.get());
}

platform::AudioSource* SoundManager::musicSource() const { return getComponent<platform::AudioSource>(); }

platform::AudioSource* SoundManager::effectSource() const {
    // An empty `resource` gives null here, and the callers test for that.
    platform::GameObject* r = resource.get();
    return r ? r->getComponent<platform::AudioSource>() : nullptr;
}

void SoundManager::PlayAudio(platform::AudioClip* clip) {
    if (platform::AudioSource* s = musicSource()) {
        s->setClip(clip);
        s->Play();
    }
}

void SoundManager::PlayClick() {
    if (SoundManager* sounds = Instance.get()) sounds->PlayOneShotSounds(sounds->click.get());
}

void SoundManager::PlayOneShotSounds(platform::AudioClip* clip) {
    if (platform::AudioSource* s = effectSource()) {
        s->setClip(clip);
        s->Play();
    }
}

void SoundManager::PlayOneShotSounds(platform::AudioClip* clip, float vol) {
    // Set before the clip starts, so that the sound begins at the new level.
    if (platform::AudioSource* s = effectSource()) s->volume = vol;
    PlayOneShotSounds(clip);
}

void SoundManager::PlayCameraShutterSound() { PlayOneShotSounds(cameraShutter.get()); }
void SoundManager::PlayLevelFailSound() { PlayOneShotSounds(levelFail.get()); }
void SoundManager::PlayBubbleSound() { PlayOneShotSounds(bubblesound.get()); }
void SoundManager::PlayHornSound() { PlayOneShotSounds(horn.get()); }
void SoundManager::playreverseSound() { PlayOneShotSounds(reversesound.get()); }
void SoundManager::PlayExplesionSound() { PlayOneShotSounds(explesion.get()); }

void SoundManager::describe(platform::TypeBuilder<SoundManager>& t) {
    // The two PlayOneShotSounds entries spell out their signatures because the address of an
    // overloaded method is ambiguous without one.
    t.staticField("Instance", &SoundManager::Instance)
        .field("resource", &SoundManager::resource)
        .field("BgSound", &SoundManager::BgSound)
        .field("menuSound", &SoundManager::menuSound)
        .field("click", &SoundManager::click)
        .field("LevelComplete", &SoundManager::LevelComplete)
        .field("levelFail", &SoundManager::levelFail)
        .field("bubblesound", &SoundManager::bubblesound)
        .field("reversesound", &SoundManager::reversesound)
        .field("horn", &SoundManager::horn)
        .field("explesion", &SoundManager::explesion)
        .field("cameraShutter", &SoundManager::cameraShutter)
        .op("PlayAudio", &SoundManager::PlayAudio)
        .op<void(platform::AudioClip*)>("PlayOneShotSounds", &SoundManager::PlayOneShotSounds)
        .op<void(platform::AudioClip*, float)>("PlayOneShotSounds", &SoundManager::PlayOneShotSounds)
        .op("PlayCameraShutterSound", &SoundManager::PlayCameraShutterSound)
        .op("PlayLevelFailSound", &SoundManager::PlayLevelFailSound)
        .op("PlayBubbleSound", &SoundManager::PlayBubbleSound)
        .op("PlayHornSound", &SoundManager::PlayHornSound)
        .op("playreverseSound", &SoundManager::playreverseSound)
        .op("PlayExplesionSound", &SoundManager::PlayExplesionSound);
}

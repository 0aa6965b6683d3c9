#include "menu/menu_types.h"

#include "menu/filled_loading.h"
#include "menu/loading_script.h"
#include "menu/off_all_sounds.h"
#include "menu/scene_switch_zel.h"
#include "menu/sound_manager.h"
#include "menu/sound_pause.h"
#include "menu/splash_manager.h"
#include "platform/core/type_registry.h"

void registerMenuTypes(platform::TypeRegistry& r) {
    r.component<SplashManager>("SplashManager")
        .field("deletePrefs", &SplashManager::deletePrefs)
        .field("m_Text", &SplashManager::m_Text)
        .op("LoadButton", &SplashManager::LoadButton);

    using S = SoundManager;
    using Clip = platform::AudioClip;
    r.component<S>("SoundManager")
        .staticField("Instance", &S::Instance)
        .field("resource", &S::resource)
        .field("BgSound", &S::BgSound)
        .field("menuSound", &S::menuSound)
        .field("click", &S::click)
        .field("LevelComplete", &S::LevelComplete)
        .field("levelFail", &S::levelFail)
        .field("bubblesound", &S::bubblesound)
        .field("reversesound", &S::reversesound)
        .field("horn", &S::horn)
        .field("explesion", &S::explesion)
        .field("cameraShutter", &S::cameraShutter)
        .op("PlayAudio", &S::PlayAudio)
        .op("PlayOneShotSounds", static_cast<void (S::*)(Clip*)>(&S::PlayOneShotSounds))
        .op("PlayOneShotSounds", static_cast<void (S::*)(Clip*, float)>(&S::PlayOneShotSounds))
        .op("PlayCameraShutterSound", &S::PlayCameraShutterSound)
        .op("PlayLevelFailSound", &S::PlayLevelFailSound)
        .op("PlayBubbleSound", &S::PlayBubbleSound)
        .op("PlayHornSound", &S::PlayHornSound)
        .op("playreverseSound", &S::playreverseSound)
        .op("PlayExplesionSound", &S::PlayExplesionSound);

    r.component<FilledLoading>("FilledLoading")
        .field("stratpoint", &FilledLoading::stratpoint)
        .field("endpoint", &FilledLoading::endpoint)
        .field("image", &FilledLoading::image);
    r.component<LoadingScript>("LoadingScript").field("time", &LoadingScript::time).op("False", &LoadingScript::False);
    r.component<SceneSwitch_Zel>("SceneSwitch_Zel")
        .field("time", &SceneSwitch_Zel::time)
        .op("Switch", &SceneSwitch_Zel::Switch);
    r.component<OffAllSounds>("OffAllSounds").field("AllAudioSource", &OffAllSounds::AllAudioSource);
    r.component<SoundPause>("SoundPause");
}

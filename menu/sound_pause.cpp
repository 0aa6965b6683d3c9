#include "menu/sound_pause.h"

#include "menu/sound_manager.h"

void SoundPause::start() { startRoutine(playsound()); }

platform::Routine SoundPause::playsound() {
    co_await platform::WaitForSeconds{0.1f};
    if (SoundManager* sounds = SoundManager::Instance.get()) sounds->playreverseSound();
    co_await platform::WaitForSeconds{1.0f};
    startRoutine(playsound());
}

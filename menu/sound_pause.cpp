#include "menu/sound_pause.h"

#include "menu/sound_manager.h"

void SoundPause::start() { startRoutine(playsound()); }

// A loop rather than the routine starting itself again: a new routine runs at once up to its
// first wait, so the beats are the same, and clang takes the self-start for endless recursion.
platform::Routine SoundPause::playsound() {
    for (;;) {
        co_await platform::WaitForSeconds{0.1f};
        if (SoundManager* sounds = SoundManager::Instance.get()) sounds->playreverseSound();
        co_await platform::WaitForSeconds{1.0f};
    }
}

/*
 * Mutes the sources found at the moment of enabling; one that becomes active later keeps its
 * volume.
 */
#include "menu/off_all_sounds.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

void OffAllSounds::onEnable() {
    // Without this, enabling again would list the sources twice.
    AllAudioSource.clear();
    for (platform::AudioSource* s : gameObject().getComponentsInChildren<platform::AudioSource>(false)) {
        s->volume = 0.0f;
        AllAudioSource.emplace_back(s);
    }
}

void OffAllSounds::describe(platform::TypeBuilder<OffAllSounds>& t) {
    t.field("AllAudioSource", &OffAllSounds::AllAudioSource);
}

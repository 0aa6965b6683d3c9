/*
 * Defines the process-wide master volume and pause flag, which start at full and unpaused, and
 * registers both by name.
 */
#include "platform/audio/audio_listener.h"
#include "platform/core/type_builder.h"

namespace platform {

UnitInterval AudioListener::volume = 1.0f;
bool AudioListener::pause = false;

void AudioListener::describe(TypeBuilder<AudioListener>& t) {
    t.staticField("volume", &AudioListener::volume)
        .staticField("pause", &AudioListener::pause);
}

}  // namespace platform

#include "platform/audio/audio_listener.h"

namespace platform {

UnitFloat AudioListener::volume = 1.0f;
bool AudioListener::pause = false;

}  // namespace platform

#include "platform/audio/audio_listener.h"

namespace platform {

UnitInterval AudioListener::volume = 1.0f;
bool AudioListener::pause = false;

}  // namespace platform

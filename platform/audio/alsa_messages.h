#pragma once
// ALSA's own messages ("ALSA lib pcm.c:...: Unknown PCM default" and the like, printed to stderr
// by libasound while SDL looks for a device) go to the log as debug lines instead: a machine
// without a sound card is a normal case, and the game says once that it plays silent.

namespace platform {

// Installs the handler in the libasound that SDL loads. Call before SDL's audio starts; safe to
// call again; does nothing where there is no libasound.
void routeAlsaMessagesToLog();

}  // namespace platform

#pragma once
// The typewriters' shared steps: empty the text, wait the lead-in, then append the message one
// letter at a time (a UTF-8 sequence stays whole, so a half-typed message never shows a broken
// letter), each followed by a wait and one tick on `source`. Every wait is on real time, so
// messages type out at the same pace whatever the time scale.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {
class AudioSource;
class Component;
class Text;
}  // namespace platform

struct TypeOutTiming {
    float leadIn;
    float perCharacter;
};

std::vector<std::string> typedCharacters(const std::string& text);

// `owner` names the typewriter in the log line about a missing audio source.
platform::Routine typeOut(const platform::Component& owner, platform::Ref<platform::Text> text,
                          platform::Ref<platform::AudioClip> tick, std::string message, TypeOutTiming timing);

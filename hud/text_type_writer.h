#pragma once
// TextTypeWriter: types a panel's message letter by letter with a tick sound, on real time so
// it types at a frozen time scale too. On the free-revive panel the sequence ends by asking the
// level controller to respawn the vehicle and hiding the panel (`Button`), so the next free
// revive can enable it again.

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Text;
}

class TextTypeWriter : public platform::Component {
public:
    static void describe(platform::TypeBuilder<TextTypeWriter>& t);

    static constexpr float kLeadIn = 0.5f;
    static constexpr float kPerCharacter = 0.025f;
    static constexpr float kHold = 1.0f;
    static constexpr float kAfterRespawn = 0.5f;

    platform::Ref<platform::AudioClip> ticksound;
    platform::Ref<platform::Text> objectiveText;
    bool isTextAnimation = false;
    platform::Ref<platform::GameObject> Button;

    void onEnable() override;
    platform::Routine TextSteps(std::string ObjectiveStatments);
};

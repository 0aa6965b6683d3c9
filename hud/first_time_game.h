#pragma once
// FirstTimeGame: a highlight shown only during the player's first game (until a button of a
// level-complete panel is used): its own image, its first child and `ChildObject`. In that
// first game it also keeps the loading screen's interstitial away, and StartText can type its
// text out on real time.

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Text;
}

class FirstTimeGame : public platform::Component {
public:
    static void describe(platform::TypeBuilder<FirstTimeGame>& t);

    static constexpr float kLeadIn = 1.0f;
    static constexpr float kPerCharacter = 0.05f;

    platform::Ref<platform::GameObject> ChildObject;
    platform::Ref<platform::GameObject> LoadingAd;
    bool isTextAnimation = false;
    platform::Ref<platform::AudioClip> ticksound;
    platform::Ref<platform::Text> objectiveText;

    void onEnable() override;
    void StartText();
    platform::Routine TextSteps(std::string ObjectiveStatments);
};

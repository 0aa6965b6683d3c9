#pragma once
// FailContinueTimer: a five-second continue offer with a number and a bar. When the number
// would show 0 the offer is missed; a second later the panel's main picture gives way to its
// other content and buttons and the game freezes. An offer that has ended stays ended.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

class FailContinueTimer : public platform::Component {
public:
    static void describe(platform::TypeBuilder<FailContinueTimer>& t);

    static constexpr float kSeconds = 5;

    platform::Ref<platform::GameObject> Button;
    platform::Ref<platform::GameObject> MainImage;
    platform::Ref<platform::GameObject> MoneyCount;
    platform::Ref<platform::GameObject> Native;
    platform::Ref<platform::GameObject> buttons;
    platform::Ref<platform::Image> FillerBar;
    platform::Ref<platform::Text> CounterText;
    platform::Ref<platform::Text> Missedtext;
    bool isEnd = false;
    float timeforcontinue = kSeconds;

    void start() override;
    void onEnable() override;
    void update() override;
    void OffIt();

    // Nearest whole number, an exact half to the even neighbour (4.5 -> 4, 3.5 -> 4).
    static int roundHalfEven(float value);
};

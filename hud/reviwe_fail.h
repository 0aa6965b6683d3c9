#pragma once
// ReviweFail: the video-revive offer. A bar drains on scaled time (empty about 7.7 s after the
// panel opens) while the watch-video button is offered; when it empties first, the offer is
// withdrawn with a message and the panel manager shows the level-fail panel.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

class ReviweFail : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ReviweFail>& t);

    static constexpr float kDrainPerSecond = 0.13f;

    platform::Ref<platform::Image> fillngBar;
    platform::Ref<platform::Text> textLose;
    platform::Ref<platform::Text> time;
    float totalTime = 6;
    platform::Ref<platform::GameObject> buttonVieo;
    platform::Ref<platform::GameObject> FailPanel;
    bool isComplete = false;

    void onEnable() override;
    void update() override;

private:
    float fill() const;
    void setFill(float value);
    // Stands in for the bar when the panel has none, so the offer still runs out.
    float fillWithoutBar_ = 1;
};

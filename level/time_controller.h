#pragma once
// TimeController: the level's countdown. It sits on the level controller's object, which
// enables it for a free-drive coin run; missions may give it a time of their own in the scene.
// It shows the time left and the time used, warns with a red, animated label in the last 15 s
// of a mission, and when the time is up says so and, in free drive, asks for the time-up panel.

#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Text;
}

class TimeController : public platform::Component {
public:
    static void describe(platform::TypeBuilder<TimeController>& t);

    static constexpr const char* kTimeUpText = "Time's Up You Are Late ";
    static constexpr float kWarningSeconds = 15;

    platform::Ref<platform::Text> timecounterText;
    platform::Ref<platform::Text> TimeUptext;
    platform::Ref<platform::Text> timeOnLevelComplete;
    float timeToCompleteLevel = 0;
    static bool isTimeOver;
    static bool isGamePaused;
    int timeForFreeCoin = 0;
    bool isplayerwarning = false;
    float totalTime = 0;
    int showseconds = 0;
    int showmint = 0;
    std::string valueShow;
    bool isrewardAlready = false;
    platform::Color newcolor = platform::Color::black();

    void start() override;
    void update() override;

    void TimeReward();
    void TimeReward60Sec();
    void starton_failtime();

    // The labels' texts for a remaining time and an elapsed time.
    static std::string countdownLabel(float remaining);
    static std::string elapsedLabel(float elapsed);

private:
    void addRewardTime(float seconds);
    void warn();
};

/*
 * Counts the remaining time down and the used time up, frame by frame, and writes both to labels.
 * The start step sets the free-mode time and clears two static flags, which belong to the class
 * and so outlive any one instance. Each update then moves the clocks, warns when little is left
 * and marks the end once. The reward and restart operations change the remaining time between
 * frames, and the next update picks it up.
 */
#include "level/time_controller.h"

#include <cmath>

#include "hud/ui_manager_object.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"

bool TimeController::isTimeOver = false;
bool TimeController::isGamePaused = false;

namespace {

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

bool freeMode() { return PrefsManager::GetGameMode() == "free"; }

}  // namespace

// Both parts are cut toward zero, not rounded: 125.7 gives 2 and 5, shown as "02:05". The
// countdown can end slightly below zero, and -0.02 still reads "00:00". The leading "0" is fixed
// text, so the format suits times under ten minutes.
std::string TimeController::countdownLabel(float remaining) {
    const int minutes = static_cast<int>(std::fabs(remaining) / 60);
    const int seconds = static_cast<int>(remaining) % 60;
    return "0" + std::to_string(minutes) + ":" + twoDigits(seconds);
}

// The minutes get their leading "0" only from the first full minute on: 59.9 reads "0 : 59" and
// 75.4 reads "01 : 15".
std::string TimeController::elapsedLabel(float elapsed) {
    const int whole = static_cast<int>(elapsed);
    const std::string shownSeconds = twoDigits(whole % 60);
    const int minutes = static_cast<int>(elapsed / 60);
    return (whole / 60 >= 1 ? "0" : "") + std::to_string(minutes) + " : " + shownSeconds;
}

void TimeController::start() {
    if (freeMode()) timeToCompleteLevel = static_cast<float>(timeForFreeCoin);
    // Flags left set by an earlier run would stop the countdown or suppress the time-over step, so
    // they are cleared in every mode.
    isTimeOver = false;
    isGamePaused = false;
}

void TimeController::update() {
    const float dt = platform::Time::deltaTime();
    // The label shows the time as the frame found it.
    const std::string countdown = countdownLabel(timeToCompleteLevel);

    // The test looks at the value before the subtraction, so the countdown goes below zero by at
    // most one frame and then rests: 0.01 less 0.02 leaves -0.01. The time-over test needs that
    // negative value. The used time stops together with it.
    if (timeToCompleteLevel >= 0 && !isGamePaused) {
        timeToCompleteLevel -= dt;
        totalTime += dt;
    }
    const float left = timeToCompleteLevel;
    const bool free = freeMode();

    if (left <= kWarningSeconds && !isplayerwarning && !isrewardAlready && !free) warn();

    if (left < 0 && !isTimeOver) {
        if (TimeUptext) {
            TimeUptext->gameObject().setActive(true);
            TimeUptext->text = kTimeUpText;
        }
        if (free) {
            if (UIManagerObject* ui = UIManagerObject::instance.get())
                ui->ShowTimeUpAfter(2, "TimeUp");
            else
                platform::log::error("TimeController: the time is up but there is no UIManagerObject to show the time-up panel");
        }
        // Setting the flag keeps the text and the panel request from repeating on each later
        // frame, as the remaining time stays negative.
        isTimeOver = true;
    }

    if (timecounterText) timecounterText->text = countdown;

    const int whole = static_cast<int>(totalTime);
    showseconds = whole % 60;
    showmint = whole / 60;
    valueShow = twoDigits(showseconds);
    if (timeOnLevelComplete) timeOnLevelComplete->text = elapsedLabel(totalTime);
}

void TimeController::warn() {
    if (timecounterText) {
        timecounterText->color = platform::Color::red();
        if (auto* animator = timecounterText->getComponent<platform::Animator>()) animator->setEnabled(true);
    }
    // While a panel covers the level the warning is shown again each frame until it can latch.
    const UIManagerObject* ui = UIManagerObject::instance.get();
    if (!ui || !ui->isAnyPanel) isplayerwarning = true;
}

void TimeController::addRewardTime(float seconds) {
    isplayerwarning = false;
    isrewardAlready = true;
    timeToCompleteLevel += seconds;
    // The warning animator keeps running; only the colour goes back.
    if (timecounterText) timecounterText->color = newcolor;
}

void TimeController::TimeReward() { addRewardTime(120); }
void TimeController::TimeReward60Sec() { addRewardTime(60); }

// Sets the clock instead of adding to it, so 10 s remain whatever was left. The time-over flag has
// to be cleared too, or update would skip the next expiry.
void TimeController::starton_failtime() {
    timeToCompleteLevel = 10;
    isTimeOver = false;
    isGamePaused = false;
}

void TimeController::describe(platform::TypeBuilder<TimeController>& t) {
    t.field("timecounterText", &TimeController::timecounterText)
        .field("TimeUptext", &TimeController::TimeUptext)
        .field("timeOnLevelComplete", &TimeController::timeOnLevelComplete)
        .field("timeToCompleteLevel", &TimeController::timeToCompleteLevel)
        .staticField("isTimeOver", &TimeController::isTimeOver)
        .staticField("isGamePaused", &TimeController::isGamePaused)
        .field("timeForFreeCoin", &TimeController::timeForFreeCoin)
        .field("isplayerwarning", &TimeController::isplayerwarning)
        .field("totalTime", &TimeController::totalTime)
        .field("showseconds", &TimeController::showseconds)
        .field("showmint", &TimeController::showmint)
        .field("valueShow", &TimeController::valueShow)
        .field("isrewardAlready", &TimeController::isrewardAlready)
        .field("newcolor", &TimeController::newcolor)
        .op("TimeReward", &TimeController::TimeReward)
        .op("TimeReward60Sec", &TimeController::TimeReward60Sec)
        .op("starton_failtime", &TimeController::starton_failtime);
}

/*
 * Runs the countdown of the revive offer. onEnable refills the bar and restores the panel's first
 * state, and update drains it a little each frame until it is empty, then withdraws the offer and
 * calls LevelFail once. Both go through fill() and setFill(), so the countdown works the same with
 * or without a bar image.
 */
#include "hud/reviwe_fail.h"

#include "hud/ui_manager_object.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

void ReviweFail::onEnable() {
    if (!fillngBar) platform::log::error(platform::describeObject(this) + ": fillngBar is not set; the offer runs out unseen");
    setFill(1);
    isComplete = false;
    if (textLose) textLose->gameObject().setActive(false);
    if (buttonVieo) buttonVieo->setActive(true);
    if (UIManagerObject* panels = UIManagerObject::instance.get()) panels->HideUi();
}

void ReviweFail::update() {
    // Keeps the expiry steps below from running again on later frames. Setting isComplete from
    // elsewhere also stops the drain.
    if (fill() <= 0 || isComplete) return;
    // Scaling by the frame time keeps the pace independent of frame rate: a 0.02 s frame takes
    // 0.0026 off the bar.
    setFill(fill() - kDrainPerSecond * platform::Time::deltaTime());
    if (fill() > 0) return;
    isComplete = true;
    if (textLose) {
        textLose->text = "You lose chance to Continue Level.";
        textLose->gameObject().setActive(true);
    }
    if (buttonVieo) buttonVieo->setActive(false);
    if (FailPanel) FailPanel->setActive(false);
    if (UIManagerObject* panels = UIManagerObject::instance.get())
        panels->LevelFail();
    else
        platform::log::error(platform::describeObject(this) + ": no panel manager to show the level-fail panel");
}

// Must read the same store that setFill() writes, or the drain would never reach zero.
float ReviweFail::fill() const { return fillngBar ? static_cast<float>(fillngBar->fillAmount) : fillWithoutBar_; }

void ReviweFail::setFill(float value) {
    if (platform::Image* bar = fillngBar.get())
        bar->fillAmount = value;
    else
        fillWithoutBar_ = value < 0 ? 0 : value;
}

void ReviweFail::describe(platform::TypeBuilder<ReviweFail>& t) {
    t.field("fillngBar", &ReviweFail::fillngBar)
        .field("textLose", &ReviweFail::textLose)
        .field("time", &ReviweFail::time)
        .field("totalTime", &ReviweFail::totalTime)
        .field("buttonVieo", &ReviweFail::buttonVieo)
        .field("FailPanel", &ReviweFail::FailPanel)
        .field("isComplete", &ReviweFail::isComplete);
}

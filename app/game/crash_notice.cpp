/*
 * Hands a crash report's path from startup to the next CrashNotice through g_earlier, then holds
 * it until a frame ends with MenuScene active.
 */
#include "app/game/crash_notice.h"

#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"

namespace {
std::optional<std::filesystem::path> g_earlier;
}

void CrashNotice::setEarlierReport(std::optional<std::filesystem::path> report) { g_earlier = std::move(report); }

CrashNotice::CrashNotice(platform::SceneManager& scenes, platform::UISystem& ui)
    : scenes_(scenes), ui_(ui), report_(std::move(g_earlier)) {
    // A moved-from optional still counts as holding a value; without the reset a later CrashNotice
    // would announce it again.
    g_earlier.reset();
    if (report_) platform::log::error("the last run crashed; its report is " + report_->string());
}

void CrashNotice::endFrame() {
    if (!report_ || scenes_.activeSceneName() != "MenuScene") return;
    ui_.showToast("The game crashed last time. Its report is in " + report_->string(), kSeconds);
    report_.reset();
}

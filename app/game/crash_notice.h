#pragma once
// CrashNotice: tells the player that the previous run crashed and where its report is: a log
// line as the session starts and a message in the menu the first time the menu shows. Once per
// report: the report was moved aside when it was found (CrashReporter::takeEarlierReport).

#include <filesystem>
#include <optional>

#include "platform/core/world.h"

namespace platform {
class SceneManager;
class UISystem;
}  // namespace platform

class CrashNotice : public platform::FrameSubsystem {
public:
    // How long the menu's message stays up (unscaled seconds): long enough to read a path.
    static constexpr float kSeconds = 8.0f;

    // The report this start found; the next session to start announces it.
    static void setEarlierReport(std::optional<std::filesystem::path> report);

    CrashNotice(platform::SceneManager& scenes, platform::UISystem& ui);

    void endFrame() override;

private:
    platform::SceneManager& scenes_;
    platform::UISystem& ui_;
    std::optional<std::filesystem::path> report_;
};

#pragma once
// The level a run starts in (--level, --series, --vehicle, --mode): checked against the content
// before anything is opened, then stored as the menu stores it, so that the gameplay scene
// finds the same four values it finds after the menu.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/game/options.h"

inline constexpr std::string_view kGameplayScene = "GamePlayOffroad";

// The length of the gameplay scene's vehicle list (its level controller's `Players`), read from
// the scene file without building it; nothing when the scene has no level controller. Throws
// SceneError when the build list or the scene does not load.
std::optional<int> gameplayVehicleCount(const std::filesystem::path& content);

enum class LevelChoiceCheck { Fine, Refused, ContentBroken };

// Checks what only the content can tell: whether --vehicle is on the vehicle list. Refused (a
// bad argument) or ContentBroken come with a message in `error`. Reads the content only when
// --vehicle is given.
LevelChoiceCheck checkLevelChoice(const Options& options, const std::filesystem::path& content, std::string& error);

// Writes the values given through PrefsManager into the running store; the others stay as
// stored.
void storeLevelChoice(const Options& options);

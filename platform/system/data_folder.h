#pragma once
// The app's persistent data folder: the store, the log and the cache files live here.

#include <filesystem>
#include <string>

namespace platform {

// The folder to use: `overrideDir` when not empty (tests pass --data-dir), else the per-user
// folder the platform gives the app. Created when missing; throws std::runtime_error naming the
// folder when that fails.
std::filesystem::path openDataFolder(const std::string& overrideDir);

// The folder chosen at start-up (empty before).
const std::filesystem::path& dataFolder();
void setDataFolder(std::filesystem::path folder);

}  // namespace platform

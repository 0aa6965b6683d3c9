#pragma once
// What a recorded run must share with its replay besides the input: the executable (a hash of
// the sources and the way they were compiled, fixed when it was built) and the game's data
// files (a hash over every file of the content folder, its path and its bytes).

#include <filesystem>
#include <string>

namespace replay {

const std::string& buildId();
// Throws std::runtime_error when the folder cannot be read.
std::string contentId(const std::filesystem::path& contentDir);

}  // namespace replay

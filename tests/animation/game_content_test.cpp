// Every animator controller the game ships reads and checks cleanly.

#include <filesystem>

#include "animation_test_support.h"
#include "platform/scene/scene_error.h"

namespace animtest {
namespace {

// Walks the content folder's animations, subfolders included, and parses each .json file,
// reporting the ones that throw.
TEST(AnimatorGameContentTest, EveryControllerInTheContentFolderIsValid) {
    platform::ContentFiles content(CC_CONTENT_DIR);
    const std::filesystem::path folder = std::filesystem::path(CC_CONTENT_DIR) / "animations";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder << ": the game ships its animations there";
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        // The parser takes paths relative to the content folder, with forward slashes on any
        // platform.
        const std::string relative = std::filesystem::relative(entry.path(), CC_CONTENT_DIR).generic_string();
        EXPECT_NO_THROW(platform::parseAnimatorController(content, relative)) << relative;
        ++checked;
    }
    // Without this, a folder holding no controllers would pass.
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace animtest

// Every material the game ships reads and checks cleanly.

#include <filesystem>

#include "platform/render/material.h"
#include "render_test_support.h"

namespace rendertest {
namespace {

TEST(RenderGameContentTest, EveryMaterialInTheContentFolderIsValid) {
    platform::ContentFiles content(CC_CONTENT_DIR);
    const std::filesystem::path folder = std::filesystem::path(CC_CONTENT_DIR) / "materials";
    // Checked first, since the directory iterator would throw on a missing folder.
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder << ": the game ships its materials there";
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        // parseMaterial gets the path relative to the content root, with forward slashes on any
        // platform, such as materials/a.json.
        const std::string relative = std::filesystem::relative(entry.path(), CC_CONTENT_DIR).generic_string();
        EXPECT_NO_THROW(platform::parseMaterial(content, relative)) << relative;
        ++checked;
    }
    // With no .json file found, the loop would pass without having checked anything.
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace rendertest

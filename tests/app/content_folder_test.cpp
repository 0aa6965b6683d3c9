// Which content folder the game starts from, and the one-line refusal of a folder it cannot
// start from.

#include "app/game/content_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Builds small content folders in a temporary directory and runs two functions on them:
// chooseContentFolder, which picks a folder from the option, the executable's place and what
// exists on disk, and checkContentFolder, which accepts a folder or explains in one line why not.
// The fixture's root_ holds everything a test creates and is deleted afterwards. The refusal tests
// start from goodContent, a folder that passes, and damage one thing in it, so the error can be
// blamed on that change alone.
class ContentFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cc_content_folder_XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the
        // real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    // Creates the parent folders first, because an ofstream does not make them and would fail
    // without a sound.
    void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A folder the game can start from: a build list of two scenes.
    fs::path goodContent(const std::string& name) {
        const fs::path folder = root_ / name;
        write(folder / "build.json", R"({"scenes": [{"name": "A", "file": "scenes/a.json"},
                                                     {"name": "B", "file": "scenes/b.json"}]})");
        write(folder / "scenes" / "a.json", R"({"objects": []})");
        write(folder / "scenes" / "b.json", R"({"objects": []})");
        return folder;
    }

    fs::path root_;
};

TEST_F(ContentFolderTest, TakesContentOptionThenInstalledThenBuild) {
    // root/prefix/bin/game with root/prefix/share/game installed; root/src/content the build's.
    ContentPlaces places;
    places.buildFolder = root_ / "src" / "build";
    places.sourceContent = root_ / "src" / "content";
    // This is relative to the executable's own folder: root/prefix/bin joined with ../share/game
    // is root/prefix/share/game.
    places.installed = "../share/game";
    const fs::path installedExe = root_ / "prefix" / "bin" / "game";
    const fs::path buildExe = places.buildFolder / "game";
    const fs::path installed = root_ / "prefix" / "share" / "game";
    fs::create_directories(places.buildFolder);

    // The two flags say which content folders exist on disk while the choice is made; an empty
    // executable means that the program's own path is not known.
    struct Case {
        const char* name;
        std::string option;
        fs::path executable;
        bool installedThere, sourceThere;
        fs::path expect;
    };
    const Case cases[] = {
        {"the option wins over both", "/elsewhere", installedExe, true, true, "/elsewhere"},
        {"installed, when it is there", "", installedExe, true, true, installed},
        {"the build's, with nothing installed", "", buildExe, false, true, places.sourceContent},
        {"the build's, for an installed game whose content went", "", installedExe, false, true,
         places.sourceContent},
        {"neither there: the build names its own", "", buildExe, false, false, places.sourceContent},
        {"neither there: an installed game names the installed one", "", installedExe, false, false, installed},
        {"no known executable: the build's", "", fs::path(), true, true, places.sourceContent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are removed before the flags are applied, so nothing from the previous case
        // can sway the choice.
        fs::remove_all(installed);
        fs::remove_all(places.sourceContent);
        if (c.installedThere) fs::create_directories(installed);
        if (c.sourceThere) fs::create_directories(places.sourceContent);
        places.executable = c.executable;
        EXPECT_EQ(chooseContentFolder(c.option, places), c.expect);
    }
}

// The build folder is given as link/build and the executable as real/build/game. As plain text
// neither contains the other; they match only once the link is resolved.
TEST_F(ContentFolderTest, BuildFolderReachedThroughALinkStillCounts) {
    ContentPlaces places;
    fs::create_directories(root_ / "real" / "build");
    fs::create_directory_symlink(root_ / "real", root_ / "link");
    places.buildFolder = root_ / "link" / "build";
    places.executable = root_ / "real" / "build" / "game";
    places.sourceContent = root_ / "src" / "content";  // not there
    places.installed = "../share/game";
    // Neither content folder exists, so the answer rests on where the executable lies: inside the
    // build folder, the source content is named.
    EXPECT_EQ(chooseContentFolder("", places), places.sourceContent);
    // A folder that only starts with the build folder's name is not inside it.
    places.executable = root_ / "real" / "build2" / "game";
    // real/build2 counts as an installed place, and ../share/game from there is real/share/game. A
    // bare comparison of leading characters would have taken build2 for build.
    EXPECT_EQ(chooseContentFolder("", places), root_ / "real" / "share" / "game");
}

TEST_F(ContentFolderTest, AcceptsAFolderWhoseBuildListAndScenesRead) {
    std::string error;
    EXPECT_TRUE(checkContentFolder(goodContent("content"), error)) << error;
    // A success must leave the error text empty, not just return true.
    EXPECT_EQ(error, "");
}

TEST_F(ContentFolderTest, RefusesAMissingOrDamagedFolderNamingFolderAndFile) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*damage)(const fs::path& folder);
        const char* says;  // after "the content folder <folder> "
    };
    const Case cases[] = {
        {"no folder", [](const fs::path& f) { fs::remove_all(f); }, "is not there"},
        {"a file in its place",
         [](const fs::path& f) {
             // The folder has to go first, because a file cannot be opened for writing where a
             // directory stands.
             fs::remove_all(f);
             std::ofstream(f) << "x";
         },
         "is not a folder"},
        {"no build list", [](const fs::path& f) { fs::remove(f / "build.json"); },
         "is damaged: build.json: cannot read the file"},
        {"a cut-off build list", [](const fs::path& f) { std::ofstream(f / "build.json") << R"({"scenes": [)"; },
         "is damaged: build.json: "},
        {"a listed scene gone", [](const fs::path& f) { fs::remove(f / "scenes" / "b.json"); },
         "is damaged: scenes/b.json: cannot read the file"},
        {"a scene that is not JSON", [](const fs::path& f) { std::ofstream(f / "scenes" / "a.json") << "{\"objects\""; },
         "is damaged: scenes/a.json: "},
        {"a scene that is a folder",
         [](const fs::path& f) {
             // The scene file is removed first, since create_directory cannot put a folder in the
             // place of a file.
             fs::remove(f / "scenes" / "a.json");
             fs::create_directory(f / "scenes" / "a.json");
         },
         "is damaged: scenes/a.json: cannot read the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer difference is the row's index, so the cases use folders c0, c1 and so on,
        // and damage done in one does not reach the next.
        const fs::path folder = goodContent(std::string("c") + std::to_string(&c - cases));
        c.damage(folder);
        std::string error;
        EXPECT_FALSE(checkContentFolder(folder, error));
        // rfind with position 0 can match only at the start, which makes this a prefix test; what
        // follows, such as the JSON parser's own words, is left open.
        EXPECT_EQ(error.rfind("the content folder " + folder.string() + " " + c.says, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace

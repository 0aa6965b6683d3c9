// DataFiles: which names reach the data folder, reads and writes of text and bytes, and the
// atomic write: a write that fails part-way (the file size limit standing in for a full disk)
// leaves the old file whole and no temporary file behind.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/net/data_files.h"

namespace {

namespace fs = std::filesystem;
using platform::net::DataFiles;

// Runs DataFiles against real files in a temporary folder and compares both its answers and what
// is left on disk. The data folder sits one level below a root of its own, so a file that escaped
// through a parent step would show up in a listing of the root. Tests make a DataFiles on that
// folder, call it, then list the tree to find stray or temporary files. The root is named after
// the running test, which keeps the tests out of each other's files.
class DataFilesTest : public testing::Test {
protected:
    void SetUp() override {
        root = fs::path(testing::TempDir()) /
               ("data_files_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since TearDown would not have run
        // then.
        fs::remove_all(root);
        folder = root / "data";
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(root); }

    // Lists folders as well as files, by path relative to dir. The order of directory iteration is
    // unspecified, so the names are sorted to compare with a fixed list.
    std::vector<std::string> filesIn(const fs::path& dir) const {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir)) names.push_back(fs::relative(e.path(), dir).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root, folder;
};

struct NameCase {
    std::string name;
    bool accepted;
    const char* why;  // part of the refusal
};

TEST_F(DataFilesTest, OnlyNamesInsideTheFolderAreAcceptedAndEveryRefusalNamesTheName) {
    // A refusal must give the reason of its row, even where a name looks wrong in two ways:
    // "..\\outside" has to be refused for its backslash. The NUL row passes its length, 3, because
    // a plain literal would end at the NUL and leave "a", an accepted name. The accented letter is
    // two bytes in UTF-8, both outside ASCII.
    const NameCase cases[] = {
        {"SelfCrossPromo_0.png", true, ""},
        {"Orvanta_SelfCrossPromo.json", true, ""},
        {"promo/icons/a-1.png", true, ""},
        {"a", true, ""},
        {"", false, "empty"},
        {"/etc/passwd", false, "absolute"},
        {"../outside.txt", false, "steps out"},
        {"promo/../../outside.txt", false, "steps out"},
        {"a/./b", false, "steps out"},
        {"..", false, "steps out"},
        {"a\\b", false, "backslash"},
        {"..\\outside", false, "backslash"},
        {std::string("a\0b", 3), false, "NUL"},
        {"a//b", false, "empty path segment"},
        {"a/", false, "empty path segment"},
        {".hidden", false, "starts with a dot"},
        {"promo/.icon.png.tmp-1", false, "starts with a dot"},
        {"with space.txt", false, "character"},
        {"colon:name", false, "character"},
        {"caf\xc3\xa9.txt", false, "character"},
        {"line\nbreak", false, "character"},
        {std::string(129, 'a'), false, "longer than"},
        {std::string(600, 'a'), false, "longer than"},
    };
    const DataFiles files(folder);
    for (const NameCase& c : cases) {
        std::string error;
        EXPECT_EQ(DataFiles::isValidName(c.name, error), c.accepted) << c.name;
        // Accepted names are only resolved, never written, so the folder must still be empty after
        // the whole table.
        if (c.accepted) {
            EXPECT_EQ(files.pathOf(c.name, error), folder / c.name);
            continue;
        }
        EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
        // Names holding a NUL or a newline are left out, so the message is not required to repeat
        // those characters raw.
        if (c.name.find('\0') == std::string::npos && c.name.find('\n') == std::string::npos) {
            EXPECT_NE(error.find("\"" + c.name + "\""), std::string::npos) << "names it: " << error;
        }

        // Every call refuses it and touches nothing.
        std::string text, why;
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(files.exists(c.name));
        EXPECT_FALSE(files.readText(c.name, text, why));
        EXPECT_FALSE(files.readBytes(c.name, bytes, why));
        EXPECT_FALSE(files.writeText(c.name, "x", why)) << c.name;
        EXPECT_NE(why.find("refused"), std::string::npos) << why;
        EXPECT_FALSE(files.writeBytes(c.name, std::vector<uint8_t>{1}, why));
        EXPECT_FALSE(files.remove(c.name, why));
        EXPECT_TRUE(files.pathOf(c.name, why).empty());
    }
    EXPECT_TRUE(filesIn(folder).empty()) << "nothing was written inside";
    // "../outside.txt" and "promo/../../outside.txt" would both land in the root, next to the data
    // folder, so the root is listed too.
    EXPECT_EQ(filesIn(root), std::vector<std::string>{"data"}) << "nor beside it";
}

TEST_F(DataFilesTest, TextAndBytesRoundTripReplaceAndDelete) {
    const DataFiles files(folder);
    std::string error, text;
    EXPECT_FALSE(files.exists("descriptor.json"));
    EXPECT_FALSE(files.readText("descriptor.json", text, error));
    EXPECT_NE(error.find((folder / "descriptor.json").string()), std::string::npos) << error;

    ASSERT_TRUE(files.writeText("descriptor.json", "{\"Version\": 1, \"t\": \"\xc3\xa9\"}", error)) << error;
    EXPECT_TRUE(files.exists("descriptor.json"));
    ASSERT_TRUE(files.readText("descriptor.json", text, error));
    EXPECT_EQ(text, "{\"Version\": 1, \"t\": \"\xc3\xa9\"}");
    ASSERT_TRUE(files.writeText("descriptor.json", "{}", error));  // shorter: nothing of the old is left
    ASSERT_TRUE(files.readText("descriptor.json", text, error));
    EXPECT_EQ(text, "{}");

    // The zero bytes catch code that treats the data as a C string, which would stop after the
    // first four of the nine bytes.
    const std::vector<uint8_t> icon = {0x89, 'P', 'N', 'G', 0, 0, 0xff, 0, 13};
    ASSERT_TRUE(files.writeBytes("promo/icon_0.png", icon, error)) << error;  // its folder is made
    std::vector<uint8_t> back;
    ASSERT_TRUE(files.readBytes("promo/icon_0.png", back, error));
    EXPECT_EQ(back, icon);
    ASSERT_TRUE(files.writeBytes("empty.bin", std::vector<uint8_t>{}, error));
    // The vector still holds the nine icon bytes, so reading an empty file has to clear it.
    ASSERT_TRUE(files.readBytes("empty.bin", back, error));
    EXPECT_TRUE(back.empty());

    EXPECT_TRUE(files.remove("promo/icon_0.png", error));
    EXPECT_FALSE(files.exists("promo/icon_0.png"));
    EXPECT_TRUE(files.remove("promo/icon_0.png", error)) << "a missing file is no error";
    EXPECT_FALSE(files.exists("promo")) << "a folder is no file";
    // The folder is empty by now, since its one file was removed above, and it must be refused all
    // the same.
    EXPECT_FALSE(files.remove("promo", error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    EXPECT_FALSE(files.readText("promo", text, error));

    // No temporary file is left by any of it.
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"descriptor.json", "empty.bin", "promo"}));
}

// The size limit makes a write fail part-way with EFBIG, as a full disk fails it with ENOSPC;
// it is set in a child process so the test program keeps its own.
TEST_F(DataFilesTest, AWriteThatFailsPartWayLeavesTheOldFileAndNoTemporaryFile) {
    const DataFiles files(folder);
    std::string error;
    const std::string old = "{\"Version\": 3}";
    ASSERT_TRUE(files.writeText("cache.json", old, error)) << error;

    // Exit codes say which step went wrong.
    auto failingWrites = [&files] {
        // The default action of SIGXFSZ ends the process; when it is ignored, the write returns an
        // error that DataFiles can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1024, 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(10);
        std::string why;
        // 4096 bytes against a limit of 1024, so the failure comes after part of the data could
        // have been written.
        if (files.writeText("cache.json", std::string(4096, 'n'), why)) std::_Exit(11);
        if (why.find("cache.json") == std::string::npos || why.find("unchanged") == std::string::npos) std::_Exit(12);
        const std::vector<uint8_t> big(8192, 7);
        // This name has no earlier file, so the failed write must leave nothing under it, not even
        // a shortened one.
        if (files.writeBytes("new.png", big, why)) std::_Exit(13);
        // Leaves without running destructors or exit handlers, which belong to the parent test
        // program.
        std::_Exit(0);
    };
    // The lambda runs in the child only, but the disk is shared, so the checks below see what the
    // failed writes left behind.
    EXPECT_EXIT(failingWrites(), testing::ExitedWithCode(0), "");

    std::string text;
    ASSERT_TRUE(files.readText("cache.json", text, error));
    EXPECT_EQ(text, old);
    EXPECT_FALSE(files.exists("new.png"));
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"cache.json"}) << "no temporary file is left";
}

}  // namespace

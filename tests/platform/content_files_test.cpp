// Reading content files: the bytes as they are, and for a file that cannot be read a SceneError
// that names it and says why, never an exception of another kind.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/scene/content_files.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using platform::ContentFiles;
using platform::SceneError;

class ContentFilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cc_content_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "sounds");
        files_ = std::make_unique<ContentFiles>(root_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void write(const std::string& relative, const std::string& bytes) {
        std::ofstream out(root_ / relative, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The message of the SceneError that reading throws; "read N bytes" if it throws none.
    std::string readError(const std::string& relative) {
        try {
            return "read " + std::to_string(platform::readContentFile(*files_, relative).size()) + " bytes";
        } catch (const SceneError& e) {
            return e.what();
        }
    }

    fs::path root_;
    std::unique_ptr<ContentFiles> files_;
};

TEST_F(ContentFilesTest, ReadsEveryByte) {
    // Longer than one read, with bytes a text read would change.
    std::string bytes;
    for (int k = 0; k < 200000; ++k) bytes += static_cast<char>(k * 7 % 256);
    bytes += std::string("\r\n\0tail", 7);
    write("sounds/long.raw", bytes);
    EXPECT_EQ(platform::readContentFile(*files_, "sounds/long.raw"), bytes);
    write("sounds/empty.raw", "");
    EXPECT_EQ(platform::readContentFile(*files_, "sounds/empty.raw"), "");
}

TEST_F(ContentFilesTest, EachWayAReadFailsIsNamed) {
    fs::create_directories(root_ / "sounds" / "folder.wav");
    ASSERT_EQ(::mkfifo((root_ / "sounds" / "pipe.wav").c_str(), 0644), 0);
    // The kernel refuses to read this file at offset 0 (nothing is mapped there): a read error.
    fs::create_symlink("/proc/self/mem", root_ / "sounds" / "faulty.wav");

    EXPECT_EQ(readError("sounds/none.wav"), "sounds/none.wav: cannot read the file: there is no such file");
    EXPECT_EQ(readError("sounds/folder.wav"), "sounds/folder.wav: cannot read the file: it is a directory");
    EXPECT_EQ(readError("sounds/pipe.wav"), "sounds/pipe.wav: cannot read the file: it is not a regular file");
    EXPECT_EQ(readError("sounds/faulty.wav"),
              "sounds/faulty.wav: cannot read the file: the read failed after 0 bytes: Input/output error");
    EXPECT_EQ(readError("../outside.wav"), "'../outside.wav' leaves the content folder");
}

TEST_F(ContentFilesTest, UnreadableFileIsNamed) {
    write("sounds/locked.wav", "RIFF");
    fs::permissions(root_ / "sounds" / "locked.wav", fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(root_, fs::perms::all);
    fs::permissions(root_ / "sounds", fs::perms::all);
    EXPECT_TRUE(testsupport::runUnprivileged(
        [&] { EXPECT_EQ(readError("sounds/locked.wav"), "sounds/locked.wav: cannot read the file: Permission denied"); }));
}

TEST_F(ContentFilesTest, JsonOfADirectorySaysSo) {
    fs::create_directories(root_ / "prefabs" / "truck.json");
    try {
        files_->json("prefabs/truck.json");
        ADD_FAILURE() << "a directory parsed as JSON";
    } catch (const SceneError& e) {
        EXPECT_STREQ(e.what(), "prefabs/truck.json: cannot read the file: it is a directory");
    }
}

}  // namespace

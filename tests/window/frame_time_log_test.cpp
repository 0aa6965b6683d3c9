// The frame time log of windowed runs: what it writes, and when it writes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/window/frame_time_log.h"

namespace {

// Writes FrameTimeLogs to real paths under the temporary directory and compares the files' whole
// text, or the error that write reports. scratch creates the shared directory but only names the
// file in it, so each test needs a name of its own.
std::filesystem::path scratch(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "cc_frame_time_log";
    std::filesystem::create_directories(dir);
    return dir / name;
}

std::string contents(const std::filesystem::path& file) {
    // Binary mode keeps the line ends exactly as they were written.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FrameTimeLogTest, EachFrameIsOneLineOfItsScriptLineAndMilliseconds) {
    const auto file = scratch("times.txt");
    {
        // The inner block closes the file before the log writes to it. The old text is longer than
        // the new, so any part not replaced would show at the end.
        std::ofstream old(file);
        old << "an earlier run's much longer contents\n";
    }
    FrameTimeLog log(file);
    log.add(12, 16.6666);
    // Rounds to 0.000 but still gets its line.
    log.add(12, 0.0004);
    log.add(0, 250.5);
    std::string error;
    ASSERT_TRUE(log.write(error)) << error;
    EXPECT_EQ(contents(file), "12 16.667\n12 0.000\n0 250.500\n") << "replaces what was there";
    std::filesystem::remove(file);
}

TEST(FrameTimeLogTest, WithoutAPathNothingIsKeptOrWritten) {
    FrameTimeLog log;
    log.add(3, 10);
    EXPECT_FALSE(log.enabled());
    EXPECT_EQ(log.size(), 0u);
    std::string error;
    EXPECT_TRUE(log.write(error));
    EXPECT_TRUE(error.empty());
}

TEST(FrameTimeLogTest, AFileThatCannotBeWrittenIsReportedByName) {
    const auto folder = scratch("a_folder");
    // A directory at the log's path makes opening it as a file fail.
    std::filesystem::create_directories(folder);
    FrameTimeLog log(folder);
    log.add(1, 5);
    std::string error;
    EXPECT_FALSE(log.write(error));
    EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
}

}  // namespace

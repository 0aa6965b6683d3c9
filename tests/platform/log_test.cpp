// The log: which levels reach stderr, the file and the sinks, the file's cap and rotation, and
// the once-per-key error lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/once_log.h"

namespace {

namespace fs = std::filesystem;
using platform::log::Level;

// Binary mode keeps the bytes as written, so sizes and line ends can be compared exactly. A file
// that cannot be opened reads as an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A final newline does not add an empty line: "a\nb\n" gives two entries.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

class LogTest : public testing::Test {
protected:
    // The folder carries the running test's name, so tests do not share files, and it is emptied
    // first in case an earlier run left something behind.
    void SetUp() override {
        dir = fs::path(testing::TempDir()) /
              ("cc-log-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "crude-courier.log";
    }
    // The log's settings are global to the process, so they are put back for later tests. The file
    // is let go before its folder is deleted.
    void TearDown() override {
        platform::log::setFile({});
        platform::log::setOutputLevel(Level::Info);
        platform::log::setStderrEnabled(true);
        fs::remove_all(dir);
    }

    fs::path dir;
    fs::path file;
};

TEST_F(LogTest, LevelsReachTheTerminalAndFileFromTheOutputLevelUpAndSinksAlways) {
    struct Case {
        Level output;
        const char* terminalAndFile;
    };
    const Case cases[] = {
        {Level::Debug, "debug: d\ni\nerror: e\n"},
        {Level::Info, "i\nerror: e\n"},
        {Level::Error, "error: e\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.output));
        // setFile appends to what is there, so the previous case's lines would otherwise be read
        // again.
        fs::remove(file);
        platform::log::setFile(file);
        platform::log::setOutputLevel(c.output);
        std::vector<std::pair<Level, std::string>> seen;
        // The sink holds a reference to seen, a local of this loop pass, and so has to be removed
        // before the pass ends.
        const int token = platform::log::addSink([&](Level l, std::string_view m) { seen.emplace_back(l, m); });
        testing::internal::CaptureStderr();
        platform::log::debug("d");
        platform::log::info("i");
        platform::log::error("e");
        const std::string terminal = testing::internal::GetCapturedStderr();
        platform::log::removeSink(token);
        platform::log::setFile({});
        EXPECT_EQ(terminal, c.terminalAndFile);
        EXPECT_EQ(readFile(file), c.terminalAndFile);
        const std::vector<std::pair<Level, std::string>> all = {
            {Level::Debug, "d"}, {Level::Info, "i"}, {Level::Error, "e"}};
        // Sinks get the bare text with the level beside it. The "debug: " and "error: " prefixes
        // belong to the terminal and the file.
        EXPECT_EQ(seen, all);
    }
}

TEST_F(LogTest, LevelsAreNamedForTheCommandLine) {
    EXPECT_EQ(platform::log::levelNamed("debug"), Level::Debug);
    EXPECT_EQ(platform::log::levelNamed("info"), Level::Info);
    EXPECT_EQ(platform::log::levelNamed("error"), Level::Error);
    // Names match by exact case, and an unknown name gives no value instead of a default level.
    EXPECT_EQ(platform::log::levelNamed("Debug"), std::nullopt);
    EXPECT_EQ(platform::log::levelNamed(""), std::nullopt);
}

TEST_F(LogTest, TheFileRotatesUnderItsCapAndKeepsTheNewestOlderLines) {
    platform::log::setStderrEnabled(false);
    const std::uintmax_t cap = 100;
    platform::log::setFile(file, cap, 2);
    std::vector<std::string> written;
    for (int k = 0; k < 40; ++k) {
        written.push_back("line " + std::to_string(k));
        platform::log::info(written.back());
        // Checked after each write, so the file has to rotate before a line that would pass the
        // cap and not after it.
        ASSERT_LE(fs::file_size(file), cap) << "after " << written.back();
    }
    platform::log::setFile({});
    EXPECT_FALSE(fs::exists(dir / "crude-courier.log.3")) << "two older files are kept, no more";
    ASSERT_TRUE(fs::exists(dir / "crude-courier.log.2"));
    EXPECT_LE(fs::file_size(dir / "crude-courier.log.1"), cap);
    EXPECT_LE(fs::file_size(dir / "crude-courier.log.2"), cap);
    // Oldest to newest, the three files hold an unbroken run of the latest lines.
    const std::vector<std::string> kept = linesOf(readFile(dir / "crude-courier.log.2") +
                                                  readFile(dir / "crude-courier.log.1") + readFile(file));
    ASSERT_GE(kept.size(), 3u);
    ASSERT_LT(kept.size(), written.size()) << "the oldest lines are gone";
    // Takes as many of the newest lines as were kept. Comparing with these catches a gap or a
    // swapped file as well as a lost ending.
    const std::vector<std::string> tail(written.end() - static_cast<long>(kept.size()), written.end());
    EXPECT_EQ(kept, tail);
}

TEST_F(LogTest, ANewRunAppendsAndCountsWhatTheFileHoldsTowardsTheCap) {
    platform::log::setStderrEnabled(false);
    platform::log::setFile(file, 30, 1);
    platform::log::info("first run");  // 10 bytes
    // Setting the same file again stands in for a new run. The size already on disk has to be
    // counted, or the third line would still seem to fit.
    platform::log::setFile(file, 30, 1);
    platform::log::info("second run");  // 11 bytes
    EXPECT_EQ(readFile(file), "first run\nsecond run\n");
    platform::log::info("third run");  // 10 more would make 31
    platform::log::setFile({});
    EXPECT_EQ(readFile(dir / "crude-courier.log.1"), "first run\nsecond run\n");
    EXPECT_EQ(readFile(file), "third run\n");
}

TEST_F(LogTest, ALineLongerThanTheCapIsCutToFit) {
    platform::log::setStderrEnabled(false);
    platform::log::setFile(file, 16, 1);
    platform::log::error(std::string(100, 'x'));
    platform::log::setFile({});
    // The cap of 16 covers the whole line: 7 bytes of prefix, 8 of text and 1 for the newline, so
    // the cut falls on the text and the line still ends properly.
    EXPECT_EQ(readFile(file), "error: " + std::string(8, 'x') + "\n");
}

}  // namespace

namespace {

TEST(OnceLogTest, EachKeySpeaksOnceInItsOwnerWordsAndAnotherLogAgain) {
    std::vector<std::string> said;
    const int sink = platform::log::addSink([&](Level level, std::string_view text) {
        if (level == Level::Error) said.emplace_back(text);
    });
    // Each OnceLog remembers its own keys, which is why the second can report "camera" after the
    // first has done so.
    platform::OnceLog first, second;
    EXPECT_TRUE(first.error("camera", "Bay 'B1'", "camera is not set"));
    // The key decides, not the wording: a new text under a used key is dropped, and the false
    // result tells the caller so.
    EXPECT_FALSE(first.error("camera", "Bay 'B1'", "camera is not set, again"));
    EXPECT_TRUE(first.error("gate", "Bay 'B1'", "gate is not set"));
    EXPECT_TRUE(second.error("camera", "Bay 'B2'", "camera is not set"));
    platform::log::removeSink(sink);
    EXPECT_EQ(said, (std::vector<std::string>{"Bay 'B1': camera is not set", "Bay 'B1': gate is not set",
                                              "Bay 'B2': camera is not set"}));
}

}  // namespace

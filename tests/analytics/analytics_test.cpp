// Analytics: progression events as JSON lines with their labels exact, the size cap and its
// rotation, events before initialize, and a folder that cannot be written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/packages/analytics/analytics.h"
#include "tests/support/log_capture.h"

namespace {

namespace analytics = platform::analytics;
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::system_clock;

// The analytics state is global to the process, so the fixture shuts it down on both sides of a
// test and gives it a clock and a folder of its own.
class Analytics : public testing::Test {
protected:
    void SetUp() override {
        // Several tests cause errors on purpose; the log captures below collect them, so they need
        // not reach the console.
        platform::log::setStderrEnabled(false);
        folder = fs::temp_directory_path() /
                 ("cc_analytics_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        analytics::shutdown();
        // 2024-05-01T12:00:00.250Z, one second more at each event.
        analytics::setClock([this] {
            // The tick is raised after use, so the first event carries the base time itself and
            // the second is one second later. Expected times in the tests therefore depend on how
            // often the clock has been read.
            return system_clock::time_point(milliseconds(1714564800250LL + 1000LL * ticks++));
        });
    }
    void TearDown() override {
        analytics::shutdown();
        // The clock holds a pointer to this fixture and has to be removed before the fixture is
        // destroyed.
        analytics::setClock(nullptr);
        fs::remove_all(folder);
        platform::log::setStderrEnabled(true);
    }
    static std::vector<std::string> lines(const fs::path& file) {
        // Binary mode keeps the bytes as written. A file that does not exist gives an empty list,
        // since the first getline fails.
        std::ifstream in(file, std::ios::binary);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    fs::path file() const { return folder / "analytics.jsonl"; }
    fs::path older() const { return folder / "analytics.1.jsonl"; }

    fs::path folder;
    int64_t ticks = 0;
    testsupport::LogCapture infos{testsupport::LogCapture::Keep::Info};
    testsupport::LogCapture errors;
};

TEST_F(Analytics, EachEventIsOneJsonLineWithItsTimeStatusAndExactLabel) {
    analytics::initialize(folder, 4096);
    // The spaces before and after the labels are part of them and have to reach the file
    // untrimmed.
    analytics::start(" Level 3");
    analytics::complete(" Level 3");
    analytics::fail("Level 12  ");
    const auto written = lines(file());
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], R"({"time":"2024-05-01T12:00:00.250Z","status":"start","progression":" Level 3"})");
    EXPECT_EQ(written[1], R"({"time":"2024-05-01T12:00:01.250Z","status":"complete","progression":" Level 3"})");
    EXPECT_EQ(written[2], R"({"time":"2024-05-01T12:00:02.250Z","status":"fail","progression":"Level 12  "})");
    EXPECT_TRUE(errors.empty());
}

TEST_F(Analytics, AnyLabelIsEscapedAndReadsBackTheSame) {
    analytics::initialize(folder, 4096);
    // Each label tries another way to break a line: quotes and backslashes, a raw newline, a
    // control byte, text outside ASCII, nothing at all, and text that looks like JSON but has to
    // remain a string.
    const std::vector<std::string> labels{"quote \" and backslash \\", "new\nline\tand tab", "ctrl \x01 byte",
                                          "Üñïçødé ✓", "", "{\"not\": \"json\"}"};
    for (const std::string& l : labels) analytics::start(l);
    const auto written = lines(file());
    ASSERT_EQ(written.size(), labels.size()) << "a newline in a label does not split the line";
    for (size_t k = 0; k < labels.size(); ++k) {
        SCOPED_TRACE(k);
        const auto event = nlohmann::json::parse(written[k]);
        EXPECT_EQ(event.at("progression"), labels[k]);
        EXPECT_EQ(event.at("status"), "start");
    }
}

TEST_F(Analytics, BytesThatAreNotUtf8AreReplacedNotLost) {
    analytics::initialize(folder, 4096);
    analytics::start(std::string("bad \xff byte"));
    const auto written = lines(file());
    ASSERT_EQ(written.size(), 1u);
    // The three bytes are the UTF-8 form of U+FFFD, the replacement character. The rest of the
    // label stays, so one bad byte does not cost the event.
    EXPECT_EQ(nlohmann::json::parse(written[0]).at("progression"), "bad \xEF\xBF\xBD byte");
    EXPECT_TRUE(errors.empty());
}

TEST_F(Analytics, TheFileNeverPassesItsCapAndOneOlderFileIsKept) {
    // Each line here is 77 bytes with its newline: three fit in 250 bytes, a fourth does not.
    analytics::initialize(folder, 250);
    auto event = [](int k) { analytics::start("Level " + std::to_string(k)); };
    analytics::start("Level 1");
    const auto size = fs::file_size(file());
    // The later numbers rest on this size. It changes with the label and status, which is why the
    // events that fill the first file all have one-digit levels.
    ASSERT_EQ(size, 77u);
    for (int k = 2; k <= 3; ++k) event(k);
    EXPECT_EQ(fs::file_size(file()), 231u);
    EXPECT_FALSE(fs::exists(older()));

    // A fourth line would make 4 * 77 = 308 bytes, so the three lines move to the older file first
    // and the event starts a new one.
    event(4);
    EXPECT_EQ(lines(file()).size(), 1u);
    ASSERT_EQ(lines(older()).size(), 3u);
    EXPECT_NE(lines(older())[0].find("Level 1"), std::string::npos);

    for (int k = 5; k <= 10; ++k) {
        event(k);
        // Checked after each event, so the file may not pass the cap even for a moment between two
        // rotations.
        EXPECT_LE(fs::file_size(file()), 250u);
    }
    // 10 events: 1-3, 4-6, 7-9 went round; 10 starts the newest file.
    const auto newest = lines(file()), previous = lines(older());
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_NE(newest[0].find("Level 10"), std::string::npos);
    // Level 7 heads the older file: the second rotation replaced levels 1 to 3 and the third
    // replaced levels 4 to 6.
    ASSERT_EQ(previous.size(), 3u);
    EXPECT_NE(previous[0].find("Level 7"), std::string::npos);
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path().filename());
    EXPECT_EQ(files.size(), 2u) << "no third file";
}

TEST_F(Analytics, AnEventLargerThanTheCapIsDroppedWithAnError) {
    analytics::initialize(folder, 100);
    // The label alone is twice the cap, so even an empty file could not hold the line. It is
    // refused before a file is created.
    analytics::start(std::string(200, 'x'));
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(errors.size(), 1u);
    // The refusal leaves the log usable: this line takes 72 bytes and fits in the 100.
    analytics::start("ok");
    EXPECT_EQ(lines(file()).size(), 1u);
}

TEST_F(Analytics, EventsBeforeInitializeAreDroppedWithOneInfoLine) {
    EXPECT_FALSE(analytics::isInitialized());
    analytics::start(" Level 1");
    analytics::fail(" Level 1");
    EXPECT_FALSE(fs::exists(file()));
    // Two events were dropped but the notice comes once, so a game that does not start analytics
    // does not fill its log.
    EXPECT_EQ(std::count_if(infos.begin(), infos.end(),
                            [](const std::string& l) { return l.find("not initialised") != std::string::npos; }),
              1);
    analytics::initialize(folder);
    analytics::complete(" Level 1");
    // One line, not three: events dropped earlier are not kept and written later.
    ASSERT_EQ(lines(file()).size(), 1u);
    EXPECT_NE(lines(file())[0].find("complete"), std::string::npos);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Analytics, AFolderThatCannotBeWrittenLogsAnErrorAndNeverThrows) {
    // A regular file where the folder should be: no one, root included, can write below it.
    const fs::path notAFolder = folder / "plain-file";
    std::ofstream(notAFolder) << "x";
    analytics::initialize(notAFolder, 1000);
    EXPECT_NO_THROW(analytics::start(" Level 1"));
    EXPECT_NO_THROW(analytics::complete(" Level 1"));
    // One error for each of the two events; the file system failure is logged and does not reach
    // the caller.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("plain-file"), std::string::npos) << errors[0];

    // Neither of the two levels exists. The expected error shows that a whole missing path is not
    // created on the way.
    analytics::initialize(folder / "missing" / "deeper", 1000);
    EXPECT_NO_THROW(analytics::fail(" Level 1"));
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(Analytics, TimesAreUtcWithMilliseconds) {
    struct Case {
        int64_t ms;
        const char* text;
    };
    // The epoch shows that zero milliseconds are still padded to three digits. The last case is
    // one millisecond before 29 February 2000, where a wrong rounding would move the date.
    for (const Case& c : {Case{0, "1970-01-01T00:00:00.000Z"}, Case{1714564800250LL, "2024-05-01T12:00:00.250Z"},
                          Case{951782399999LL, "2000-02-28T23:59:59.999Z"}})
        EXPECT_EQ(analytics::formatTime(system_clock::time_point(milliseconds(c.ms))), c.text);
}

}  // namespace

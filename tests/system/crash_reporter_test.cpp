// The crash report, written by a child that dies (a death test), and the next start's taking of
// it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <ctime>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/system/crash_reporter.h"

namespace {

namespace fs = std::filesystem;

// A report's life is followed through the files in one folder: install opens crash-report.new, a
// crash leaves crash-report.txt, and the next start renames that to a numbered file. The crashing
// tests install the reporter inside a death test's child, and the parent reads what the child left
// behind. The other tests install and uninstall in the test's own process. Both processes must
// therefore agree on the folder.
std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CrashReporterTest : public testing::Test {
protected:
    void SetUp() override {
        // In this style the child starts the test program afresh and runs the test from its
        // beginning, SetUp included. The folder is thus emptied again in the child, but before the
        // crash, so the report survives for the parent.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Uninstall comes first because an installed reporter still has its crash-report.new in
        // the folder.
        platform::CrashReporter::uninstall();
        fs::remove_all(dir);
    }

    // Named by the test, not the process: a death test's child runs in a process of its own.
    fs::path dir = fs::temp_directory_path() /
                   (std::string("cc-crash-reporter-") + testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(CrashReporterTest, AnUncaughtExceptionLeavesAReportWithItsMessageAndABacktrace) {
    // The empty pattern accepts whatever the child prints; what counts is that it dies. The parent
    // checks the report afterwards.
    EXPECT_DEATH(
        {
            platform::log::setStderrEnabled(false);
            platform::CrashReporter::install(dir, "9.8");
            platform::log::info("loading the gameplay scene");
            platform::log::error("no trailer in the scene");
            try {
                throw std::runtime_error("the tanker has no trailer");
            } catch (...) {
                // Called inside the handler, terminate still has the exception as the current one,
                // so its message can be read. An exception that escaped the statement would be
                // caught by the test framework instead.
                std::terminate();
            }
        },
        "");
    ASSERT_TRUE(fs::exists(dir / "crash-report.txt"));
    EXPECT_FALSE(fs::exists(dir / "crash-report.new"));
    const std::string report = readAll(dir / "crash-report.txt");
    EXPECT_NE(report.find("Crude Courier 9.8 crashed: SIGABRT (6) at "), std::string::npos) << report;
    // The date the test runs on, as the handler wrote it.
    char today[16];
    const std::time_t now = std::time(nullptr);
    // The date is formed in UTC, so the report's date has to be in UTC too.
    std::strftime(today, sizeof today, "%Y-%m-%d", std::gmtime(&now));
    EXPECT_NE(report.find(std::string(" at ") + today + " "), std::string::npos) << report;
    const size_t loading = report.find("  loading the gameplay scene\n");
    const size_t thrown = report.find("  error: uncaught exception: the tanker has no trailer\n");
    EXPECT_NE(loading, std::string::npos) << report;
    EXPECT_NE(thrown, std::string::npos) << report;
    EXPECT_NE(report.find("  error: no trailer in the scene\n"), std::string::npos) << report;
    EXPECT_LT(loading, thrown) << "the lines in the order they were logged\n" << report;
    EXPECT_NE(report.find("\nbacktrace:\n"), std::string::npos) << report;
    // The heading and its newline take 11 characters, so at least 10 more must follow them.
    EXPECT_GT(report.size(), report.find("backtrace:") + 20) << "no frames\n" << report;
}

TEST_F(CrashReporterTest, OnlyTheLastLinesAreKept) {
    EXPECT_DEATH(
        {
            platform::log::setStderrEnabled(false);
            platform::CrashReporter::install(dir, "1.0");
            for (int i = 0; i < 100; ++i) platform::log::info("line " + std::to_string(i));
            std::abort();
        },
        "");
    const std::string report = readAll(dir / "crash-report.txt");
    EXPECT_NE(report.find("  line 99\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("  line 50\n"), std::string::npos) << report;
}

TEST_F(CrashReporterTest, ANormalEndLeavesNoFileAndEachReportIsTakenOnce) {
    ASSERT_TRUE(platform::CrashReporter::install(dir, "1.0"));
    EXPECT_TRUE(fs::exists(dir / "crash-report.new"));
    platform::CrashReporter::uninstall();
    EXPECT_FALSE(fs::exists(dir / "crash-report.new"));
    EXPECT_FALSE(platform::CrashReporter::takeEarlierReport(dir));

    for (int n = 1; n <= 2; ++n) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the report is taken.
        std::ofstream(dir / "crash-report.txt") << "report " << n;
        const auto taken = platform::CrashReporter::takeEarlierReport(dir);
        ASSERT_TRUE(taken);
        // The second round finds crash-report-1.txt in the folder and moves on to 2. The second
        // take in each round finds nothing, because the first one moved the file away.
        EXPECT_EQ(*taken, dir / ("crash-report-" + std::to_string(n) + ".txt"));
        EXPECT_EQ(readAll(*taken), "report " + std::to_string(n));
        EXPECT_FALSE(platform::CrashReporter::takeEarlierReport(dir)) << "once";
    }
}

TEST_F(CrashReporterTest, AFolderThatTakesNoFileIsSaidAndTheGameRunsOn) {
    platform::log::setStderrEnabled(false);
    EXPECT_FALSE(platform::CrashReporter::install(dir / "missing", "1.0"));
    platform::log::setStderrEnabled(true);
}

}  // namespace

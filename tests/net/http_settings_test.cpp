// HttpSettings: the shipped limits, and files that are refused (defaults, one error line).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/net/http_settings.h"
#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using platform::net::HttpSettings;
using platform::net::HttpSettingsError;

// Checks relations, not exact numbers, for the timeouts and the size cap, so the shipped file can
// be tuned without touching the test. Only the redirect limit is pinned.
TEST(HttpSettingsTest, TheShippedFileLoadsWithoutErrorsAndKeepsRedirectsAtFive) {
    testsupport::LogCapture errors;
    const HttpSettings s = HttpSettings::loadOrDefaults(fs::path(CC_CONTENT_DIR) / "settings" / "net.json");
    EXPECT_TRUE(errors.empty()) << errors.text();
    EXPECT_EQ(s.maxRedirects, 5);
    EXPECT_GT(s.connectTimeoutMs, 0);
    EXPECT_GE(s.totalTimeoutMs, s.connectTimeoutMs);
    EXPECT_GT(s.maxBytes, 0u);

    // The zero for maxRedirects is the lowest value allowed and has to be kept, not taken for a
    // missing key.
    const HttpSettings custom = HttpSettings::parse(R"({"totalTimeoutMs": 250, "maxBytes": 1000, "maxRedirects": 0, "bytesPerPoll": 4096})", "t");
    EXPECT_EQ(custom.totalTimeoutMs, 250);
    EXPECT_EQ(custom.maxBytes, 1000u);
    EXPECT_EQ(custom.maxRedirects, 0);
    EXPECT_EQ(custom.bytesPerPoll, 4096u);
    EXPECT_EQ(custom.connectTimeoutMs, HttpSettings{}.connectTimeoutMs) << "keys left out keep their defaults";
}

// Each text goes through both entrances: parse() throws, while loadOrDefaults() turns the same
// failure into the defaults and one logged line.
TEST(HttpSettingsTest, ARefusedFileGivesTheDefaultsWithOneLineNamingFileAndKey) {
    // `why` is a piece of the expected message: just the key where that is enough, more where the
    // allowed range or the kind of failure matters.
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"{\"maxRedirects\": 6}", "maxRedirects: must be a whole number from 0 to 5"},
        {"{\"totalTimeoutMs\": 0}", "totalTimeoutMs"},
        {"{\"connectTimeoutMs\": 1.5}", "connectTimeoutMs"},
        {"{\"maxBytes\": \"4 MB\"}", "maxBytes"},
        {"{\"maxBytes\": -1}", "maxBytes"},
        {"{\"bytesPerPoll\": 10}", "bytesPerPoll: must be a whole number from 1024"},
        {"{\"timeout\": 5}", "timeout: unknown key"},
        {"[1, 2]", "must be a JSON object"},
        {"{\"maxBytes\": ", "not valid JSON"},
    };
    const fs::path file = fs::path(testing::TempDir()) / "http_settings_test_net.json";
    platform::log::setStderrEnabled(false);
    for (const Case& c : cases) {
        EXPECT_THROW(HttpSettings::parse(c.text, "x.json"), HttpSettingsError) << c.text;
        // The unnamed stream is closed at the end of this statement, so the file is fully written
        // before it is loaded; opening it again replaces the previous case's text.
        std::ofstream(file) << c.text;
        // A new capture for each case, so the count of one covers this load alone.
        testsupport::LogCapture errors;
        const HttpSettings s = HttpSettings::loadOrDefaults(file);
        EXPECT_EQ(s.maxBytes, HttpSettings{}.maxBytes) << c.text;
        EXPECT_EQ(s.totalTimeoutMs, HttpSettings{}.totalTimeoutMs) << c.text;
        EXPECT_EQ(s.maxRedirects, 5) << c.text;
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
    }
    platform::log::setStderrEnabled(true);
    fs::remove(file);

    // The file was removed just above, so the same path now stands for a missing file: defaults
    // again, but nothing logged.
    testsupport::LogCapture errors;
    EXPECT_EQ(HttpSettings::loadOrDefaults(file).maxBytes, HttpSettings{}.maxBytes);
    EXPECT_TRUE(errors.empty()) << "a missing file is no error";
}

}  // namespace

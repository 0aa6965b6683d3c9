// The log capture keeps the levels it was asked for, only while it lives.

#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::LogCapture;
using Lines = std::vector<std::string>;

// Captures still receive lines with stderr off, so the errors logged here on purpose stay off the
// terminal; TearDown turns it back on for later tests.
class LogCaptureTest : public testing::Test {
protected:
    void SetUp() override { platform::log::setStderrEnabled(false); }
    void TearDown() override { platform::log::setStderrEnabled(true); }
};

TEST_F(LogCaptureTest, KeepsTheLevelsItWasAskedForInOrder) {
    // Logged before a sink exists, so even the Every capture below must not hold it.
    platform::log::info("before any capture");
    LogCapture errors;
    LogCapture infos{LogCapture::Keep::Info};
    LogCapture every{LogCapture::Keep::Every};
    platform::log::info("fuel low");
    platform::log::error("store.db: cannot write");
    platform::log::info("trailer attached");
    EXPECT_EQ(errors.lines, (Lines{"store.db: cannot write"}));
    EXPECT_EQ(infos.lines, (Lines{"fuel low", "trailer attached"}));
    EXPECT_EQ(every.lines, (Lines{"fuel low", "store.db: cannot write", "trailer attached"}));
}

TEST_F(LogCaptureTest, StopsCollectingWhenItGoes) {
    LogCapture outer{LogCapture::Keep::Every};
    {
        // Two captures overlap here. The inner one's destructor removes just its own sink by
        // token, so the outer one goes on collecting.
        LogCapture inner{LogCapture::Keep::Every};
        platform::log::info("both");
        EXPECT_EQ(inner.size(), 1u);
    }
    platform::log::info("outer only");
    EXPECT_EQ(outer.lines, (Lines{"both", "outer only"}));
}

TEST_F(LogCaptureTest, SearchesSayWhatWasLogged) {
    LogCapture log{LogCapture::Keep::Every};
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(log.text(), "(nothing logged)\n");
    platform::log::error("/Truck:VehicleController has no tuning");
    platform::log::error("/Trailer:VehicleController has no tuning");
    platform::log::info("scene 'Level' loaded");
    // count() counts matching lines, not occurrences: the Truck and Trailer lines give 2.
    EXPECT_EQ(log.count("has no tuning"), 2);
    EXPECT_EQ(log.count("Level"), 1);
    EXPECT_TRUE(log.contains("/Trailer:"));
    EXPECT_FALSE(log.contains("/Cab:"));
    EXPECT_TRUE(log.hasLine({"/Trailer", "tuning"}));
    // "/Trailer" is in the second line and "loaded" in the third, so each piece is found but no
    // single line holds both.
    EXPECT_FALSE(log.hasLine({"/Trailer", "loaded"})) << "the pieces must be on one line";
    EXPECT_EQ(log[2], "scene 'Level' loaded");
    EXPECT_EQ(log.text(),
              "/Truck:VehicleController has no tuning\n/Trailer:VehicleController has no tuning\n"
              "scene 'Level' loaded\n");
    // Empties the stored lines only; the sink stays registered until the capture is destroyed.
    log.clear();
    EXPECT_EQ(log.size(), 0u);
}

}  // namespace

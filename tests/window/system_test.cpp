// Small parts of the window's platform layer: PNG files, the process clock.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/window/process_clock.h"
#include "platform/system/png_file.h"

namespace {

TEST(PngFileTest, APictureComesBackAsItWasWritten) {
    platform::RgbaImage image;
    image.width = 3;
    image.height = 2;
    // The six pixels differ, so flipped rows or swapped channels would show. Two have an alpha
    // below 255, which catches a lost alpha channel or colours multiplied by it.
    image.pixels = {255, 0, 0, 255,  0, 255, 0, 255,  0, 0, 255, 255,
                    10, 20, 30, 255, 200, 100, 50, 128, 0, 0, 0, 0};
    const auto file = std::filesystem::temp_directory_path() / "cc_window_png_test.png";
    std::string error;
    ASSERT_TRUE(platform::savePng(file, image, &error)) << error;
    platform::RgbaImage back;
    ASSERT_TRUE(platform::loadImage(file, back, &error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels) << "top row first, channels in order";
    std::filesystem::remove(file);
}

TEST(PngFileTest, FailuresSayWhy) {
    platform::RgbaImage wrong;
    wrong.width = 4;
    wrong.height = 4;
    // A 4 x 4 picture needs 64 bytes, so 10 do not match its size.
    wrong.pixels.resize(10);
    std::string error;
    EXPECT_FALSE(platform::savePng("/tmp/never.png", wrong, &error));
    EXPECT_FALSE(error.empty());
    platform::RgbaImage image;
    image.width = image.height = 1;
    // This buffer has the right 4 bytes for one pixel, which leaves the missing folder as the
    // reason for the failure.
    image.pixels = {1, 2, 3, 4};
    EXPECT_FALSE(platform::savePng("/nonexistent-folder/x.png", image, &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
    platform::RgbaImage back;
    EXPECT_FALSE(platform::loadImage("/nonexistent-folder/x.png", back, &error));
    EXPECT_NE(error.find("x.png"), std::string::npos) << error;
}

TEST(ProcessClockTest, TheStartTimeIsReadPastACommandNameWithSpacesAndParentheses) {
    // The start time is the 20th word after the last closing parenthesis. Stopping at the first
    // one would take "game)" as a word and land one field early, on 0.
    const char* line =
        "4242 (my (odd) game) S 1 4242 4242 0 -1 4194560 500 0 0 0 7 3 0 0 20 0 1 0 123456 1000000 200 "
        "18446744073709551615 1 1 0 0 0 0 0 0 0 0 0 0 17 3 0 0 0 0 0";
    EXPECT_EQ(startTicksFromStat(line), 123456);
    // A line that ends before the start time gives -1, as does one without a parenthesis.
    EXPECT_EQ(startTicksFromStat("4242 (game) S 1 2 3"), -1);
    EXPECT_EQ(startTicksFromStat("no parenthesis"), -1);
}

TEST(ProcessClockTest, TheProcessHasBeenRunningSinceBeforeMain) {
    const ProcessTimes t = processTimes();
    // A negative value means the start could not be read, and comparing it below would prove
    // nothing.
    ASSERT_GE(t.sinceExec, 0) << "/proc/self/stat is readable on Linux";
    // Without markMainStarted the clock runs from static initialisation, after the kernel
    // started the process; the kernel's start time is rounded down to its 10 ms tick.
    EXPECT_GE(t.sinceExec, t.sinceMain);
    // The bound also checks the unit: a present-day time in microseconds or milliseconds would
    // fall far below it.
    EXPECT_GT(t.epochNanoseconds, 1'600'000'000'000'000'000LL);
}

}  // namespace

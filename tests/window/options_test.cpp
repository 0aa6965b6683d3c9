// The window's command-line options.

#include <gtest/gtest.h>

#include <vector>

#include "app/game/options.h"

namespace {

// Runs parseOptions on short argument lists and checks the Options it returns, or the error text
// when it returns none. parse puts a program name in front, as in a real argv, so the tests list
// only the options themselves. It takes the list by value, so the insertion leaves the caller's
// list alone and the constant table of bad cases can be passed straight in.
std::optional<Options> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "crude-courier");
    return parseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(WindowOptionsTest, DefaultsAreAVsyncedWindowOf1280x720) {
    std::string error;
    auto o = parse({}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_FALSE(o->headless);
    EXPECT_TRUE(o->vsync);
    EXPECT_FALSE(o->fullscreen);
    EXPECT_EQ(o->width, 1280);
    EXPECT_EQ(o->height, 720);
    EXPECT_EQ(o->screenshotFrames, 5);
    EXPECT_TRUE(o->screenshot.empty());
    EXPECT_TRUE(o->scene.empty());
    EXPECT_FALSE(o->secondsGiven) << "a window runs until closed unless --seconds is given";
}

TEST(WindowOptionsTest, EveryWindowOptionIsRead) {
    std::string error;
    auto o = parse({"--fullscreen", "--vsync", "off", "--size", "800x600", "--screenshot", "/tmp/a.png",
                    "--screenshot-frames", "12", "--scene", "MenuScene", "--report-first-frame", "--seconds", "2"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->fullscreen);
    EXPECT_FALSE(o->vsync);
    EXPECT_EQ(o->width, 800);
    EXPECT_EQ(o->height, 600);
    EXPECT_EQ(o->screenshot, "/tmp/a.png");
    EXPECT_EQ(o->screenshotFrames, 12);
    EXPECT_EQ(o->scene, "MenuScene");
    EXPECT_TRUE(o->reportFirstFrame);
    EXPECT_TRUE(o->secondsGiven);
    EXPECT_DOUBLE_EQ(o->seconds, 2);
    // The case above showed that "off" changes the setting; this one shows that "on" is accepted
    // as a value, since vsync is on by default anyway.
    auto on = parse({"--vsync", "on"}, error);
    ASSERT_TRUE(on);
    EXPECT_TRUE(on->vsync);
}

TEST(WindowOptionsTest, BadWindowArgumentsAreNamed) {
    struct Case {
        std::vector<const char*> args;
        // Text the error must contain: the bad value, or the option's name where the value is
        // missing or empty.
        const char* mentions;
    };
    // Sizes fail for a missing height, a zero width ("0x600" is 0 by 600, not a hexadecimal
    // number), a negative height and a width that is too large. The frame count must be a whole
    // number of at least 1; its '0' is looked for with the quotes, so a 0 elsewhere in the message
    // does not match.
    const Case cases[] = {
        {{"--vsync", "maybe"}, "maybe"},
        {{"--vsync"}, "--vsync"},
        {{"--size", "800"}, "800"},
        {{"--size", "0x600"}, "0x600"},
        {{"--size", "800x-6"}, "800x-6"},
        {{"--size", "99999x600"}, "99999x600"},
        {{"--screenshot-frames", "0"}, "'0'"},
        {{"--screenshot-frames", "five"}, "five"},
        {{"--screenshot-frames", "-2"}, "-2"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--scene", ""}, "--scene"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by the previous one cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.mentions;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(WindowOptionsTest, TheUsageListsTheWindowOptions) {
    const std::string usage = usageText();
    for (const char* o : {"--fullscreen", "--vsync", "--size", "--screenshot", "--screenshot-frames", "--scene",
                          "--report-first-frame"})
        EXPECT_NE(usage.find(o), std::string::npos) << o;
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "app/game/options.h"

namespace {

std::optional<Options> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "crude-courier");
    return parseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(OptionsTest, ScriptImpliesHeadlessAndKeepsItsFolders) {
    std::string error;
    auto o = parse({"--script", "a.scn", "--data-dir", "/tmp/x", "--seed", "7"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->script, "a.scn");
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->seed, 7u);
}

TEST(OptionsTest, BadArgumentsAreNamed) {
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--script"}, "--script"},
        {{"--seconds", "soon"}, "soon"},
        {{"--seconds", "-1"}, "-1"},
        {{"--seed", "12x"}, "12x"},
        {{"--seed", "-1"}, "-1"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(OptionsTest, NumbersOutsideTheirRangeAreRefusedWithTheRange) {
    struct Case {
        std::vector<const char*> args;
        std::vector<const char*> mentions;
    };
    const Case cases[] = {
        {{"--seconds", "1e308"}, {"1e308", "0 to 86400"}},
        {{"--seconds", "86400.5"}, {"86400.5", "0 to 86400"}},
        {{"--seconds", "1e999"}, {"1e999", "0 to 86400"}},
        {{"--screenshot-frames", "1e308"}, {"1e308"}},
        {{"--screenshot-frames", "1000001"}, {"1000001"}},
        {{"--screenshot-frames", "99999999999999999999"}, {"99999999999999999999"}},
        {{"--size", "1e308x720"}, {"1e308x720", "64 to 16384"}},
        {{"--size", "99999999999999999999x720"}, {"64 to 16384"}},
        {{"--seed", "1e308"}, {"1e308"}},
        {{"--seed", "99999999999999999999"}, {"99999999999999999999"}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.args[0] << " " << c.args[1];
        for (const char* m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    }
    std::string error;
    auto o = parse({"--seconds", "86400", "--screenshot-frames", "1000000", "--seed", "18446744073709551615"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->seconds, 86400);
    EXPECT_EQ(o->screenshotFrames, 1000000);
    EXPECT_EQ(o->seed, 18446744073709551615u);
}

TEST(OptionsTest, EmptyFolderAndFileNamesAreRefused) {
    // An empty data folder would mean the player's own one, with their progress in it.
    for (const char* option : {"--data-dir", "--script", "--content"}) {
        std::string error;
        EXPECT_FALSE(parse({option, ""}, error)) << option;
        EXPECT_NE(error.find(option), std::string::npos) << error;
        EXPECT_NE(error.find("empty"), std::string::npos) << error;
    }
}

}  // namespace

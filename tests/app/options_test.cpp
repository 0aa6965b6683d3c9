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

TEST(OptionsTest, TheLogLevelIsInfoUnlessNamed) {
    std::string error;
    auto plain = parse({}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->logLevel, platform::log::Level::Info);
    auto debug = parse({"--log-level", "debug"}, error);
    ASSERT_TRUE(debug) << error;
    EXPECT_EQ(debug->logLevel, platform::log::Level::Debug);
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
        {{"--log-level", "loud"}, "loud"},
        {{"--log-level"}, "--log-level"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

}  // namespace

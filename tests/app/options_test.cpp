// The command-line options of crude-courier: every option read, the defaults, the arguments
// refused with what is wrong in them, and the usage text.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/game/options.h"

namespace {

// Turns lists of command-line arguments into an Options value or an error text and checks both
// outcomes. The tests pass their arguments through parse, which puts a program name in front and
// calls parseOptions; only the usage test goes straight to usageText. An accepted line gives a
// filled optional, whose fields are checked one by one or, in the big table, as a describe string
// against altered defaults. A refused line gives an empty optional and a message, which is
// searched for the fragments a case names. Most tests are tables, so a new option or rule is
// usually one more row.
std::optional<Options> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "crude-courier");
    return parseOptions(static_cast<int>(args.size()), args.data(), error);
}

// Every field, so that a case also catches an option that changes more than its own.
std::string describe(const Options& o) {
    // The text is only compared with other text from this function, so its layout is free to
    // change. A field added to Options takes part in the comparison only once it is printed here.
    std::ostringstream s;
    s << "headless=" << o.headless << " script=" << o.script << " scriptInWindow=" << o.scriptInWindow << " dataDir=" << o.dataDir
      << " contentDir=" << o.contentDir << " seconds=" << o.seconds << " secondsGiven=" << o.secondsGiven
      << " seed=" << o.seed << " help=" << o.help << " fullscreen=" << o.fullscreen << " vsync=" << o.vsync
      << " size=" << o.width << "x" << o.height << " screenshot=" << o.screenshot
      << " screenshotFrames=" << o.screenshotFrames << " scene=" << o.scene
      << " reportFirstFrame=" << o.reportFirstFrame << " frameTimes=" << o.frameTimes
      << " logLevel=" << static_cast<int>(o.logLevel);
    // Prints a dash for a value that was not given, so an absent option and a zero stay apart: no
    // --series gives series=- while --series 0 gives series=0. Without the dash the cases for
    // series 0 and vehicle 0 could not tell a choice from no choice.
    auto given = [&s](const char* name, const auto& v) {
        s << " " << name << "=";
        if (v) s << *v; else s << "-";
    };
    given("level", o.level);
    given("series", o.series);
    given("vehicle", o.vehicle);
    given("mode", o.mode);
    given("autopilotLimit", o.autopilotLimit);
    s << " autopilot=" << o.autopilot << " choosesLevel=" << o.choosesLevel();
    return s.str();
}

TEST(OptionsTest, DefaultsAreAVsyncedWindowOf1280x720) {
    std::string error;
    auto o = parse({}, error);
    // ASSERT rather than EXPECT, because the lines below read through the optional and an empty
    // one must not be dereferenced. The message printed on failure is the parser's own.
    ASSERT_TRUE(o) << error;
    EXPECT_FALSE(o->headless);
    EXPECT_TRUE(o->script.empty());
    EXPECT_TRUE(o->dataDir.empty());
    EXPECT_TRUE(o->contentDir.empty());
    // The stored 5 is there although nobody asked for it. Whoever uses seconds has to look at
    // secondsGiven as well, since the number alone does not tell the default from a typed 5.
    EXPECT_DOUBLE_EQ(o->seconds, 5);
    EXPECT_FALSE(o->secondsGiven) << "a window runs until closed unless --seconds is given";
    EXPECT_EQ(o->seed, 1u);
    EXPECT_FALSE(o->help);
    EXPECT_FALSE(o->fullscreen);
    EXPECT_TRUE(o->vsync);
    EXPECT_EQ(o->width, 1280);
    EXPECT_EQ(o->height, 720);
    EXPECT_TRUE(o->screenshot.empty());
    EXPECT_EQ(o->screenshotFrames, 5);
    EXPECT_TRUE(o->scene.empty());
    EXPECT_FALSE(o->reportFirstFrame);
    EXPECT_FALSE(o->choosesLevel()) << "no level chosen: the run starts at the start-up scene and stores nothing";
}

// Each row gives arguments and the edits that turn default options into the expected ones. Since
// whole descriptions are compared, an option that touches a second field fails its row unless the
// row lists that side effect too.
TEST(OptionsTest, EveryOptionIsReadAndChangesOnlyItsOwnFields) {
    struct Case {
        const char* what;
        std::vector<const char*> args;
        // A plain function pointer, which a lambda converts to only when it captures nothing. A
        // row's edits therefore have to be written with constants.
        void (*expect)(Options&);  // applied to the defaults
    };
    const Case cases[] = {
        {"nothing", {}, [](Options&) {}},
        {"a script implies headless and keeps its folders",
         {"--script", "a.scn", "--data-dir", "/tmp/x", "--seed", "7"},
         [](Options& o) {
             // No --headless is among the arguments; --script alone sets it. The row for a script
             // with --window shows the exception.
             o.headless = true;
             o.script = "a.scn";
             o.dataDir = "/tmp/x";
             o.seed = 7;
         }},
        {"headless", {"--headless"}, [](Options& o) { o.headless = true; }},
        {"content", {"--content", "/data/game"}, [](Options& o) { o.contentDir = "/data/game"; }},
        {"help", {"--help"}, [](Options& o) { o.help = true; }},
        {"short help", {"-h"}, [](Options& o) { o.help = true; }},
        {"seconds", {"--seconds", "2.5"},
         [](Options& o) {
             o.seconds = 2.5;
             o.secondsGiven = true;
         }},
        {"no seconds at all", {"--seconds", "0"},
         [](Options& o) {
             o.seconds = 0;
             o.secondsGiven = true;
         }},
        {"the largest seed", {"--seed", "18446744073709551615"}, [](Options& o) { o.seed = UINT64_MAX; }},
        {"every window option",
         {"--fullscreen", "--vsync", "off", "--size", "800x600", "--screenshot", "/tmp/a.png", "--screenshot-frames",
          "12", "--scene", "MenuScene", "--report-first-frame", "--seconds", "2", "--frame-times", "/tmp/f.txt"},
         [](Options& o) {
             o.fullscreen = true;
             o.vsync = false;
             o.width = 800;
             o.height = 600;
             o.screenshot = "/tmp/a.png";
             o.screenshotFrames = 12;
             o.scene = "MenuScene";
             o.reportFirstFrame = true;
             o.frameTimes = "/tmp/f.txt";
             o.seconds = 2;
             o.secondsGiven = true;
         }},
        {"vsync on again", {"--vsync", "off", "--vsync", "on"}, [](Options&) {}},
        {"a size with a capital X, at the limits", {"--size", "64X16384"},
         [](Options& o) {
             // 64 and 16384 are the smallest and largest side accepted, both inclusive. The
             // refusal table holds the neighbour 63.
             o.width = 64;
             o.height = 16384;
         }},
        {"a scene by build index", {"--scene", "2"}, [](Options& o) { o.scene.assign(1, '2'); }},
        {"debug lines", {"--log-level", "debug"}, [](Options& o) { o.logLevel = platform::log::Level::Debug; }},
        {"errors only", {"--log-level", "error"}, [](Options& o) { o.logLevel = platform::log::Level::Error; }},
        {"a whole level choice",
         {"--level", "12", "--series", "0", "--vehicle", "3", "--mode", "challange"},
         [](Options& o) {
             // The four level options are independent optionals. The rows below give them singly,
             // and an option left out stays unset instead of being filled in with a zero.
             o.level = 12;
             o.series = 0;
             o.vehicle = 3;
             // The accepted word is spelled exactly like this. The refusal table has "challenge"
             // turned down, so changing the spelling here means changing the parser, its message
             // and the usage text together.
             o.mode = "challange";
         }},
        {"the winged series alone", {"--series", "1"}, [](Options& o) { o.series = 1; }},
        {"the ground series alone is a choice too", {"--series", "0"}, [](Options& o) { o.series = 0; }},
        {"the first vehicle", {"--vehicle", "0"}, [](Options& o) { o.vehicle = 0; }},
        {"free drive", {"--mode", "free"}, [](Options& o) { o.mode = "free"; }},
        {"the largest level", {"--level", "2147483647"}, [](Options& o) { o.level = 2147483647; }},
        {"the last of a repeated option wins", {"--level", "3", "--level", "5"}, [](Options& o) { o.level = 5; }},
        {"the autopilot plays the missions unless told otherwise", {"--autopilot", "--level", "7"},
         [](Options& o) {
             o.autopilot = true;
             o.level = 7;
             // Filled in by --autopilot, as no --mode was given. Without the autopilot the mode
             // stays unset, as the rows with only --level show.
             o.mode = "challange";
         }},
        {"the autopilot in free drive, with a limit",
         {"--level", "2", "--mode", "free", "--autopilot", "--autopilot-limit", "90.5"},
         [](Options& o) {
             o.autopilot = true;
             o.autopilotLimit = 90.5;
             o.level = 2;
             // An explicit mode beats the one the autopilot would fill in, here with --mode
             // standing before --autopilot on the line.
             o.mode = "free";
         }},
        {"a script watched in a window", {"--window", "--script", "a.scn"},
         [](Options& o) {
             o.script = "a.scn";
             // With --window the script no longer implies headless, so headless keeps its default
             // of false and this flag records the choice instead.
             o.scriptInWindow = true;
         }},
    };
    // A refused row ends the whole test through ASSERT_TRUE, so the rows after it do not run. A
    // mere mismatch is only noted and the loop goes on.
    for (const Case& c : cases) {
        std::string error;
        const auto o = parse(c.args, error);
        ASSERT_TRUE(o) << c.what << ": " << error;
        // Starts from a default-constructed Options, so the parser has to begin from the same
        // defaults. The row without arguments checks just that.
        Options expected;
        c.expect(expected);
        EXPECT_EQ(describe(*o), describe(expected)) << c.what;
    }
}

// The table above compares with default-constructed options and would follow a changed default
// without failing. Here Info is written out, so a change of the default level shows up.
TEST(OptionsTest, TheLogLevelIsInfoUnlessNamed) {
    std::string error;
    auto plain = parse({}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->logLevel, platform::log::Level::Info);
    auto debug = parse({"--log-level", "debug"}, error);
    ASSERT_TRUE(debug) << error;
    EXPECT_EQ(debug->logLevel, platform::log::Level::Debug);
}

TEST(OptionsTest, BadArgumentsAreRefusedAndNamed) {
    struct Case {
        std::vector<const char*> args;
        // A fragment the message must contain, not the whole message. Rows that quote the value,
        // such as '0', also pin down that the message puts it in quotes.
        const char* mentions;
    };
    // The rows fall into unknown options, missing values, bad values and combinations that exclude
    // each other. Several sit right beside a limit: 2147483648 is one more than the largest level
    // accepted above. A value with a leading dash is still taken as the value, so --level -2 is
    // reported as a bad level and not as an unknown option.
    const Case cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--script"}, "--script"},
        {{"--data-dir"}, "--data-dir"},
        {{"--content"}, "--content"},
        {{"--seconds", "soon"}, "soon"},
        {{"--seconds", "-1"}, "-1"},
        {{"--seconds", "inf"}, "inf"},
        {{"--seed", "12x"}, "12x"},
        {{"--seed", "-1"}, "-1"},
        {{"--vsync", "maybe"}, "maybe"},
        {{"--vsync"}, "--vsync"},
        {{"--size", "800"}, "800"},
        {{"--size", "0x600"}, "0x600"},
        {{"--size", "800x-6"}, "800x-6"},
        {{"--size", "99999x600"}, "99999x600"},
        {{"--size", "63x600"}, "63x600"},
        {{"--screenshot-frames", "0"}, "'0'"},
        {{"--screenshot-frames", "five"}, "five"},
        {{"--screenshot-frames", "-2"}, "-2"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--frame-times", ""}, "--frame-times needs a file name"},
        {{"--frame-times"}, "--frame-times needs a value"},
        {{"--scene", ""}, "--scene"},
        {{"--headless", "--bogus"}, "--bogus"},
        {{"--log-level", "loud"}, "loud"},
        {{"--log-level"}, "--log-level"},
        {{"--level", "0"}, "--level needs a level number of 1 or more, got '0'"},
        {{"--level", "-2"}, "--level needs a level number of 1 or more, got '-2'"},
        {{"--level", "two"}, "'two'"},
        {{"--level", "2147483648"}, "'2147483648'"},
        {{"--level", ""}, "--level"},
        {{"--level"}, "--level needs a value"},
        {{"--series", "2"}, "--series takes 0 (ground missions) or 1 (winged missions), got '2'"},
        {{"--series", "01"}, "'01'"},
        {{"--series", "-1"}, "'-1'"},
        {{"--vehicle", "-1"}, "--vehicle needs a vehicle index of 0 or more, got '-1'"},
        {{"--vehicle", "1.5"}, "'1.5'"},
        {{"--vehicle"}, "--vehicle needs a value"},
        {{"--mode", "challenge"}, "--mode takes free or challange, got 'challenge'"},
        {{"--mode", "Free"}, "'Free'"},
        {{"--mode", ""}, "--mode takes free or challange, got ''"},
        {{"--window"}, "--window runs a --script or a --replay in a window"},
        {{"--record", "a.log"}, "--record needs --level"},
        {{"--record", "a.log", "--level", "1", "--replay", "b.log"}, "exclude each other"},
        {{"--replay", "b.log", "--script", "a.scn"}, "takes no --script"},
        {{"--replay", "b.log", "--autopilot", "--level", "1"}, "takes no --script or --autopilot"},
        {{"--replay", ""}, "--replay needs an input log file"},
        {{"--autopilot"}, "--autopilot plays a level: give --level N"},
        {{"--autopilot", "--level", "1", "--script", "a.scn"}, "--autopilot and --script do not go together"},
        {{"--level", "1", "--autopilot-limit", "30"}, "--autopilot-limit goes with --autopilot"},
        {{"--autopilot", "--level", "1", "--autopilot-limit", "0"}, "'0'"},
        {{"--autopilot", "--level", "1", "--autopilot-limit", "soon"}, "'soon'"},
        {{"--autopilot", "--level", "1", "--autopilot-limit"}, "--autopilot-limit needs a value"},
        {{"--window", "--script", "a.scn", "--screenshot", "a.png"}, "the script's screenshot lines"},
    };
    for (const Case& c : cases) {
        std::string error;
        // EXPECT keeps the loop going after a failure, so one run reports every bad row. The
        // optional is never read here, which is why no ASSERT is needed.
        EXPECT_FALSE(parse(c.args, error)) << c.mentions;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.mentions << ": " << error;
    }
}

TEST(OptionsTest, TheUsageListsEveryOption) {
    // Searches for the names as plain substrings, so wording and order of the usage text may
    // change freely. The odd mode word is in the list because users must type it exactly that way.
    const std::string usage = usageText();
    for (const char* o : {"--headless", "--script", "--data-dir", "--content", "--seconds", "--seed", "--scene",
                          "--fullscreen", "--vsync", "--size", "--screenshot", "--screenshot-frames",
                          "--report-first-frame", "--frame-times", "--level", "--series", "--vehicle", "--mode", "challange"})
        EXPECT_NE(usage.find(o), std::string::npos) << o;
}

TEST(OptionsTest, NumbersOutsideTheirRangeAreRefusedWithTheRange) {
    struct Case {
        std::vector<const char*> args;
        std::vector<const char*> mentions;
    };
    // The inputs fail in different ways. 1e308 is a finite double far beyond any limit, 1e999 does
    // not fit a double at all, and twenty nines exceed the largest 64-bit seed,
    // 18446744073709551615. All must end in a refusal that quotes the input or states the range,
    // not in a clipped or wrapped number.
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
        // The failure text reads args[1], so a row in this table needs both an option and a value.
        EXPECT_FALSE(parse(c.args, error)) << c.args[0] << " " << c.args[1];
        for (const char* m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    }
    std::string error;
    // The upper limits themselves are accepted: 86400 passes where 86400.5 was refused, and
    // 1000000 frames pass where 1000001 were refused.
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
        // The message has to name the option as well as say that the value is empty, since a line
        // may carry several options that take a path.
        EXPECT_NE(error.find(option), std::string::npos) << error;
        EXPECT_NE(error.find("empty"), std::string::npos) << error;
    }
}

}  // namespace

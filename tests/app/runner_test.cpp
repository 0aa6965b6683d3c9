// The scenario runner's commands, expectations and reports, run from script text against the
// test content (tests/app/data/content) and an in-memory store.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario/runner.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"
#include "tests/support/world_fixture.h"

namespace scenariotest {
// Called from RunnerTest::SetUp before any script loads a scene, because the scripts name types
// such as Probe, Label and Tuning that the runner has to know.
void ensureTypes();  // scenario_types_test.cpp
// The caller owns the returned object. A Value made from its raw pointer does not keep it alive,
// so hold the unique_ptr until the script that reads the value has finished.
std::unique_ptr<platform::Object> makeSheet();
}  // namespace scenariotest

namespace {

using platform::Value;
using Lines = std::vector<std::string>;

// What one script run leaves behind. The tests below rely on three exit codes: 0 when every
// expectation held, 1 when at least one failed, 2 when an error stopped the script.
struct Result {
    // Starts at -1, which is none of the codes the tests accept, so a Result that was never filled
    // in cannot pass for a run.
    int code = -1;
    // The full report text. It is also streamed into most assertions, so a failing test shows what
    // the runner printed.
    std::string out;
};

// Shares one world, one scene manager and one store across all the run() calls of a test, while
// every run() gets a new Runner. A scene loaded by one script is therefore still there for the
// next, and a test that loops over cases has to reload or reset what its cases change.
class RunnerTest : public testsupport::WorldFixture {
protected:
    // Types come first, then an empty store, then the scene manager with its build list. Scripts
    // need that list to find scenes by name or index, as in "load Garage" and "load 1".
    void SetUp() override {
        scenariotest::ensureTypes();
        // The store is reached through a global, so it is replaced here; otherwise prefs written
        // by an earlier test would be visible to this one.
        platform::setStore(platform::Store::inMemory());
        scenes = std::make_unique<platform::SceneManager>(*world, CC_TEST_DATA_DIR "/content");
        scenes->loadBuildList();
        scenes->setDeterministic(true);
    }
    // The world is torn down while the test's own store is still installed, and an empty store
    // replaces it afterwards, so nothing this test saved reaches the next one.
    void TearDown() override {
        WorldFixture::TearDown();
        platform::setStore(platform::Store::inMemory());
    }

    // Runs the lines as "test.scn", line k + 1 being lines[k].
    Result run(const Lines& lines, const std::function<void(scenario::Runner&)>& wire = nullptr) {
        // Every entry gets its own newline, so an empty string still counts as a line and the
        // numbers in the report match positions in the list.
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        std::ostringstream out;
        // A fresh Runner starts without added commands, window callbacks or counted expectations,
        // so a test that needs wiring passes it again for every run.
        scenario::Runner runner(*world, *scenes, out);
        // Wiring happens before the script starts, so added commands and window callbacks are in
        // place for its first line.
        if (wire) wire(runner);
        Result r;
        // The name given here is the prefix of every report line, which is why the assertions look
        // for "test.scn:4:" and the like.
        r.code = runner.run(scenario::Script::fromText("test.scn", text));
        r.out = out.str();
        return r;
    }
    // Resolves a path against the world directly, outside any script, so a test can check state
    // after the runner has stopped.
    Value read(const std::string& path) { return scenario::Paths(*world).resolve(path).value; }

    std::unique_ptr<platform::SceneManager> scenes;
};

// Plain substring search. An expected text that includes its line number and closing newline is
// matched much more tightly than a bare phrase, so prefer the longer form.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// ---------------------------------------------------------------- reports and exit codes

TEST_F(RunnerTest, PassingScriptExitsZeroAndCountsItsExpectations) {
    // The first Probe in Garage starts with count 3, a value many tests below build on. The load
    // line is not an expectation, so the total is 2.
    const Result r = run({"load Garage", "expect Probe.count == 3", "expect scene Garage"});
    EXPECT_EQ(r.code, 0) << r.out;
    // Compares the whole output, so a passing script may print its summary line and nothing else.
    EXPECT_EQ(r.out, "test.scn: passed (2 expectations)\n");
}

TEST_F(RunnerTest, FailedExpectationReportsLineAndActualValueAndTheScriptGoesOn) {
    const Result r = run({
        "# a comment keeps the line numbers",
        "load Garage",
        "",
        "expect Probe.count == 4",
        "call Probe.Add(1)",
        "expect Probe.count == 4",
        "expect Probe.text == \"tow\"",
    });
    // Failed expectations alone give 1; the script still runs to its end.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(
        contains(r.out, "test.scn:4: expectation failed: expect Probe.count == 4\n    actual: 3\n"))
        << r.out;
    EXPECT_TRUE(contains(
        r.out,
        "test.scn:7: expectation failed: expect Probe.text == \"tow\"\n    actual: \"rig\"\n"))
        << r.out;
    EXPECT_FALSE(contains(r.out, "test.scn:6:")) << r.out;
    // Three expect lines ran and two failed. The call and load lines are not part of the total.
    EXPECT_TRUE(contains(r.out, "test.scn: 2 of 3 expectations failed\n")) << r.out;
}

TEST_F(RunnerTest, AnErrorAfterAFailureStopsTheScriptWithExitCodeTwo) {
    const Result r =
        run({"load Garage", "expect Probe.count == 4", "frames soon", "call Probe.Add(100)"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(contains(r.out, "test.scn:2: expectation failed: expect Probe.count == 4\n"))
        << r.out;
    EXPECT_TRUE(contains(
        r.out, "test.scn:3: error: expected a number of frames, got 'soon'\n    in: frames soon\n"))
        << r.out;
    // Had the last line run, the count would be 103.
    EXPECT_EQ(read("Probe.count").asInt(), 3);
}

TEST_F(RunnerTest, ScriptLinesAreTrimmedAndKeepTheirNumbers) {
    const scenario::Script s = scenario::Script::fromText(
        "x.scn", "\xEF\xBB\xBF# c\n\n  load Garage  \r\n\texpect a == 1\r\n   # c\n");
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0].number, 3);
    EXPECT_EQ(s.lines[0].text, "load Garage");
    EXPECT_EQ(s.lines[1].number, 4);
    EXPECT_EQ(s.lines[1].text, "expect a == 1");
    // A script file that cannot be opened throws, so it cannot be mistaken for an empty script
    // that passes.
    EXPECT_THROW(scenario::Script::load(CC_TEST_DATA_DIR "/no-such-script.scn"),
                 std::runtime_error);
}

// Each line runs after "load Garage"; it must stop the script at line 2, before line 3 adds 100
// to the trailer's count.
struct ErrorCase {
    // The script line under test, placed second in the script and expected back word for word
    // after "in: " in the report.
    const char* line;
    // What must follow "test.scn:2: error: " directly. It may be just the beginning of the
    // message, as in the row for the Broken scene.
    const char* message;
};

// Adds a table-driven check for lines that must stop a script. A row proves three things: the exit
// code, the message with the offending line, and that the script went no further.
class RunnerErrorTest : public RunnerTest {
protected:
    void expectStopsAtLineTwo(const ErrorCase& c) {
        const Result r = run({"load Garage", c.line, "call Probe#2.Add(100)"});
        EXPECT_EQ(r.code, 2) << c.line << "\n" << r.out;
        // The message is joined to the line prefix before the search, so the right text reported
        // for another line does not pass.
        EXPECT_TRUE(contains(r.out, std::string("test.scn:2: error: ") + c.message))
            << c.line << "\n"
            << r.out;
        EXPECT_TRUE(contains(r.out, std::string("\n    in: ") + c.line + "\n")) << c.line << "\n"
                                                                                << r.out;
        // The third Probe starts at 7; a runner that went on past the error would leave 107.
        EXPECT_EQ(read("Probe#2.count").asInt(), 7) << c.line << ": the line after the error ran";
    }
};

TEST_F(RunnerErrorTest, MalformedCommandsStopAtTheirLine) {
    // Numbers must use up their whole word, so "10x", "2s" and "30fps" are errors, not 10, 2 and
    // 30, and "nan" and "inf" are refused as seconds. Leftover words are errors too. A build index
    // too large for 32 bits is reported as typed instead of wrapping round to a real scene.
    const ErrorCase cases[] = {
        {"bogus 1", "unknown command 'bogus'"},
        {"frames", "expected more words at the end of the line"},
        {"frames many", "expected a number of frames, got 'many'"},
        {"frames 10x", "expected a number of frames, got '10x'"},
        {"frames 1.5", "expected a number of frames, got '1.5'"},
        {"frames -3", "the number of frames cannot be negative"},
        {"frames 2 3", "unexpected text: 3"},
        {"run soon", "expected seconds, got 'soon'"},
        {"run 2s", "expected seconds, got '2s'"},
        {"run nan", "expected seconds, got 'nan'"},
        {"run inf", "expected seconds, got 'inf'"},
        {"run -1", "seconds cannot be negative"},
        {"run 1 2", "unexpected text: 2"},
        {"framerate 0", "expected frames per second from 1 to 10000, got '0'"},
        {"framerate 30fps", "expected frames per second from 1 to 10000, got '30fps'"},
        {"framerate 30 60", "unexpected text: 60"},
        {"seed soon", "expected a seed number, got 'soon'"},
        {"seed -1", "expected a seed number, got '-1'"},
        {"seed 12x", "expected a seed number, got '12x'"},
        {"load", "expected more words at the end of the line"},
        {"load Nowhere", "load failed: there is no scene named 'Nowhere' in the build"},
        {"load 9", "load failed: there is no scene with build index 9"},
        {"load 99999999999", "load failed: there is no scene with build index 99999999999"},
        {"load Broken", "load failed: "},
        {"load Track now", "unexpected text: now"},
        {"prefs", "expected more words at the end of the line"},
        {"prefs wipe", "expected 'prefs clear' or 'prefs set KEY TYPE VALUE'"},
        {"prefs clear now", "unexpected text: now"},
        {"prefs set Key", "expected more words at the end of the line"},
        {"prefs set Key bool true", "expected int, float or string, got 'bool'"},
        {"prefs set Key int 1.5", "'1.5' is not a valid int"},
        {"prefs set Key int 99999999999", "'99999999999' is not a valid int"},
        {"prefs set Key float fast", "'fast' is not a valid float"},
        {"prefs set Key int 5 6", "unexpected text: 6"},
        {"prefs set Key string \"open", "a quoted text is not closed"},
        {"call", "expected call TARGET.OPERATION(ARGS)"},
        {"call Probe.Add", "expected call TARGET.OPERATION(ARGS)"},
        {"call Add(1)", "expected call TARGET.OPERATION(ARGS)"},
        {"call .Add(1)", "expected call TARGET.OPERATION(ARGS)"},
        {"call Probe.Add(1", "expected call TARGET.OPERATION(ARGS)"},
        {"call Probe.Add(1) now", "expected call TARGET.OPERATION(ARGS)"},
        {"call Probe.Add(1)(2)", "unexpected text after the call"},
        {"set Probe.count 5", "expected set PATH = VALUE"},
        {"set Probe.count =", "expected set PATH = VALUE"},
        {"set Probe.nope = 1", "Probe has no field 'nope'"},
        {"set Probe.count = \"many\"", "count: expected int, got string \"many\""},
        {"set Probe.count = 1 2", "'1 2' is not a number"},
        {"set Probe.gameObject = null", "'Probe.gameObject' cannot be set"},
        {"set /Truck = 1", "'/Truck' cannot be set"},
        {"set /Truck.transform.forward.x = 1", "'/Truck.transform.forward.x' cannot be set"},
        {"press Start", "'press' is not available yet: it needs the UI module"},
        {"input Steer 1", "'input' is not available yet: it needs the input module"},
        {"touch /Truck", "'touch' is not available yet: it needs the physics module"},
    };
    for (const ErrorCase& c : cases) expectStopsAtLineTwo(c);
}

TEST_F(RunnerErrorTest, NumbersTooLargeForTheirCommandStopAtTheirLine) {
    // Rows sit at or beyond a limit. A day at the default 60 frames per second is 86400 * 60 =
    // 5184000 frames, so 5184001 is one too many. Float prefs reject 1e39 and -3.5e38, since a
    // float ends near 3.4e38, and 99999999999 does not fit the int count. Twenty nines exceed even
    // an unsigned 64-bit integer.
    const ErrorCase cases[] = {
        {"run 1e308", "at most 86400 seconds (a day) run at once, got 1e308"},
        {"run 86400.5", "at most 86400 seconds (a day) run at once, got 86400.5"},
        {"frames 5184001", "at most 5184000 frames (a day at the current frame rate) run at once, got 5184001"},
        {"frames 99999999999999999999", "expected a number of frames, got '99999999999999999999'"},
        {"framerate 1e308", "expected frames per second from 1 to 10000, got '1e308'"},
        {"framerate 10001", "expected frames per second from 1 to 10000, got '10001'"},
        {"framerate 1e-300", "expected frames per second from 1 to 10000, got '1e-300'"},
        {"seed 99999999999999999999", "expected a seed number, got '99999999999999999999'"},
        {"prefs set Key float 1e308", "'1e308' is not a valid float"},
        {"prefs set Key float -3.5e38", "'-3.5e38' is not a valid float"},
        {"expect pref Key float 1e39", "'1e39' is not a valid float"},
        {"expect Probe.count ~= 3 1e308", "the tolerance must be a number, got '1e308'"},
        {"set Probe.count = 1e308", "'1e308' is not a number"},
        {"set Probe.count = 99999999999", "'99999999999' is not a number"},
    };
    for (const ErrorCase& c : cases) expectStopsAtLineTwo(c);
}

TEST_F(RunnerTest, TheFrameLimitFollowsTheFrameRate) {
    // The cap is a day of game time, not a fixed frame count: at 1 frame per second it is 86400
    // frames, so 86401 is refused. At 60 the same line would be accepted.
    const Result r = run({"framerate 1", "frames 86401"});
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_TRUE(contains(r.out, "at most 86400 frames (a day at the current frame rate) run at once")) << r.out;
}

TEST_F(RunnerErrorTest, MalformedExpectationsStopAtTheirLine) {
    // A comparison that makes no sense is an error with code 2, not an expectation that failed
    // with code 1. This covers ordering texts or bools, comparing a vector3 with a vector2, and a
    // negative or non-numeric tolerance. Texts after "expect text" and "expect log" must be
    // quoted, so a bare word is refused.
    const ErrorCase cases[] = {
        {"expect", "expected more words at the end of the line"},
        {"expect Probe.count", "expected more words at the end of the line"},
        {"expect Probe.count ==", "expected a value"},
        {"expect Probe.count = 3", "unknown comparison '='"},
        {"expect Probe.text => \"a\"", "unknown comparison '=>'"},
        {"expect Probe.text < \"a\"", "< compares numbers"},
        {"expect Probe.flag >= 1", ">= compares numbers"},
        {"expect Probe.text ~= \"rig\"", "~= compares numbers or vectors"},
        {"expect Probe.offset ~= (1, 2)", "~= cannot compare a vector3 with a vector2"},
        {"expect Probe.offset == (1, 2)", "== cannot compare a vector3 with a vector2"},
        {"expect Probe.count ~= 3 -1", "the tolerance cannot be negative"},
        {"expect Probe.count ~= 3 wide", "the tolerance must be a number, got 'wide'"},
        {"expect Probe.nope == 1", "Probe has no field 'nope'"},
        {"expect Nobody.count == 1", "unknown type 'Nobody'"},
        {"expect Probe.count == nobody", "unknown type 'nobody'"},
        {"expect active /Truck", "expected more words at the end of the line"},
        {"expect active /Truck maybe", "expected true or false, got 'maybe'"},
        {"expect active /Nowhere true", "no object at '/Nowhere'"},
        {"expect active Probe.count true", "expected a scene object, got 3"},
        {"expect active /Truck true now", "unexpected text: now"},
        {"expect active-self /Truck yes", "expected true or false, got 'yes'"},
        {"expect text /Truck/Lights \"x\"", "'/Truck/Lights' carries no UI text"},
        {"expect text Probe.count \"3\"", "expected a UI text, got 3"},
        {"expect text /Sign Welcome", "expected a \"quoted text\""},
        {"expect text /Sign \"Welcome\" now", "unexpected text: now"},
        {"expect log", "expected a \"quoted text\""},
        {"expect log loaded", "expected a \"quoted text\""},
        {"expect log \"open", "a quoted text is not closed"},
        {"expect log \"a\" \"b\"", "unexpected text: \"b\""},
        {"expect timescale", "expected a value"},
        {"expect timescale \"fast\"", "expected a number"},
        {"expect scene", "expected more words at the end of the line"},
        {"expect scene Garage now", "unexpected text: now"},
        {"expect pref", "expected more words at the end of the line"},
        {"expect pref Key", "expected more words at the end of the line"},
        {"expect pref Key bool 1", "expected int, float or string, got 'bool'"},
        {"expect pref Key int one", "'one' is not a valid int"},
        {"expect pref Key absent now", "unexpected text: now"},
        {"expect pref Key int 1 2", "unexpected text: 2"},
    };
    for (const ErrorCase& c : cases) expectStopsAtLineTwo(c);
}

// ---------------------------------------------------------------- comparisons

TEST_F(RunnerTest, EveryComparisonOperatorHoldsOrFails) {
    // The holds flag maps to exit code 0 or 1. A row the runner cannot parse ends with 2 and so
    // fails the test whichever way the flag is set.
    struct Case {
        const char* expectation;
        bool holds;
    };
    // Ints and floats compare by value, so 3 == 3.0 holds, and texts are case-sensitive. Without a
    // given tolerance, ~= accepts 1.5009 for 1.5 but not 1.502, so the default lies between 0.0009
    // and 0.002. A trailing number replaces it: 1.6 against 1.5 holds within 0.2 and fails within
    // 0.05. The right side may be a path, another component or null.
    const Case cases[] = {
        {"Probe.count == 3", true},
        {"Probe.count == 3.0", true},
        {"Probe.count == 4", false},
        {"Probe.count != 4", true},
        {"Probe.count != 3", false},
        {"Probe.count < 4", true},
        {"Probe.count < 3", false},
        {"Probe.count <= 3", true},
        {"Probe.count <= 2.5", false},
        {"Probe.count > 2", true},
        {"Probe.count > 3", false},
        {"Probe.count >= 3", true},
        {"Probe.count >= 3.5", false},
        {"Probe.count < Probe#1.count", true},
        {"Probe.count == Probe#1.count", false},
        {"Probe.speed == 1.5", true},
        {"Probe.speed > -2", true},
        {"Probe.speed ~= 1.5009", true},
        {"Probe.speed ~= 1.502", false},
        {"Probe.speed ~= 1.6 0.2", true},
        {"Probe.speed ~= 1.6 0.05", false},
        {"Probe.count ~= 3.0005", true},
        {"Probe.flag == true", true},
        {"Probe.flag != false", true},
        {"Probe.flag == false", false},
        {"Probe.text == \"rig\"", true},
        {"Probe.text != \"Rig\"", true},
        {"Probe.text == \"Rig\"", false},
        {"Probe.text == Probe#1.text", false},
        {"Probe.offset == (1, 2, 3)", true},
        {"Probe.offset == (1, 2, 3.5)", false},
        {"Probe.offset != (1, 2, 3.5)", true},
        {"Probe.offset ~= (1.0009, 2, 2.9991)", true},
        {"Probe.offset ~= (1, 2.01, 3)", false},
        {"Probe.offset ~= (1, 2.01, 3) 0.05", true},
        {"Probe.size == (4, 5)", true},
        {"Probe.size ~= (4, 5.5) 0.4", false},
        {"Probe.tint == (0.5, 0.25, 1, 1)", true},
        {"Probe.tint ~= (0.5, 0.25, 1, 0.9)", false},
        {"Probe.turn == (0, 0, 0, 1)", true},
        {"Probe.turn ~= (0, 0, 0.0005, 1)", true},
        {"Probe.partner != null", true},
        {"Probe#1.partner == null", true},
        {"Probe.partner == Probe#2", true},
        {"Probe.partner == Probe#1", false},
        {"Probe.buddy == /Trailer", true},
        {"/Trailer.transform.position == (0, 0, -6)", true},
    };
    for (const Case& c : cases) {
        // Every row loads the scene again, so it sees the starting values whatever ran before it.
        const Result r = run({"load Garage", std::string("expect ") + c.expectation});
        EXPECT_EQ(r.code, c.holds ? 0 : 1) << c.expectation << "\n" << r.out;
    }
}

TEST_F(RunnerTest, FailedComparisonsShowTheActualValue) {
    // The three failures cover how a vector, an object reference and a float are printed. In the
    // last one 2 differs from 1.5 by 0.5, twice the allowed 0.25.
    const Result r = run({"load Garage", "expect Probe.offset ~= (1, 2, 4)",
                          "expect Probe.buddy == null", "expect Probe.speed ~= 2 0.25"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.out,
                         "test.scn:2: expectation failed: expect Probe.offset ~= (1, 2, 4)\n    "
                         "actual: (1.0, 2.0, 3.0)\n"))
        << r.out;
    // A reference to a scene object is shown as its path, so the report can be pasted back into a
    // script.
    EXPECT_TRUE(contains(
        r.out,
        "test.scn:3: expectation failed: expect Probe.buddy == null\n    actual: /Trailer\n"))
        << r.out;
    EXPECT_TRUE(contains(
        r.out, "test.scn:4: expectation failed: expect Probe.speed ~= 2 0.25\n    actual: 1.5\n"))
        << r.out;
}

// ---------------------------------------------------------------- set and call

TEST_F(RunnerTest, SetWritesLiteralsAndPathValues) {
    // Writing offset.y changes one component and keeps x and z. The quoted "a = b" shows that an
    // equals sign inside the value does not split the line again. Three numbers assigned to turn
    // are angles in degrees: 90 about y gives sin 45 = cos 45 = 0.7071068 for y and w. Activating
    // Lights also makes Beam active, because Beam's own flag is already on.
    const Result r = run({
        "load Garage",
        "set Probe.count = 12",
        "expect Probe.count == 12",
        "set Probe.offset.y = -2.5",
        "expect Probe.offset == (1, -2.5, 3)",
        "set Probe.count = Probe#2.count",
        "expect Probe.count == 7",
        "set Probe.text = \"a = b\"",
        "expect Probe.text == \"a = b\"",
        "set Probe.buddy = /Truck/Cab",
        "expect Probe.buddy.name == \"Cab\"",
        "set Probe.partner = null",
        "expect Probe.partner == null",
        "set /Truck/Lights.active = true",
        "expect active /Truck/Lights/Beam true",
        "set Probe.turn = (0, 90, 0)",
        "expect Probe.turn ~= (0, 0.7071068, 0, 0.7071068)",
        "set Tuning.lives = 4",
        "expect Tuning.lives == 4",
    });
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(RunnerTest, CallPassesEveryKindOfArgument) {
    // Commas and brackets inside quotes do not split arguments. The counts can be followed by
    // hand: 3 + 2 = 5, later 5 + 7 from the third Probe = 12, and 7 - 3 = 4 on that Probe.
    // Scale(2) turns speed 1.5 into 3. Pair wants a Probe but also takes an object that carries
    // one, so /Trailer becomes Probe#2.
    const Result r = run({
        "load Garage",
        "call Probe.Add(2)",
        "expect Probe.count == 5",
        "call /Truck:Probe[1].Configure(9, 2.5, true, \"tuned, (really)\")",
        "expect Probe#1.count == 9",
        "expect Probe#1.speed == 2.5",
        "expect Probe#1.flag == true",
        "expect Probe#1.text == \"tuned, (really)\"",
        "call Probe.Scale(2)",
        "expect Probe.speed == 3",
        "call Probe.Follow(/Truck/Cab)",
        "expect Probe.buddy == /Truck/Cab",
        "call Probe.Pair(/Truck:Probe[1])",
        "expect Probe.partner == Probe#1",
        "call Probe.Pair(/Trailer)",
        "expect Probe.partner == Probe#2",
        "call Probe.Pair(null)",
        "expect Probe.partner == null",
        "call Probe.Add(Probe#2.count)",
        "expect Probe.count == 12",
        "call Probe#2.Add(-3)",
        "expect Probe#2.count == 4",
        "call /Truck/Lights.SetActive(true)",
        "expect active /Truck/Lights/Beam true",
    });
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(RunnerTest, StaticOperationsNeedNoLiveComponent) {
    // No scene is loaded, so these operations work on the type alone. Lives must be 3 beforehand
    // for 3 + 2 = 5 to hold. Reading the current level must not store it, which is why LEVEL is
    // still absent at the end.
    const Result r = run({
        "call Tuning.AddLives(2)",
        "expect Tuning.lives == 5",
        "call Tuning.Reset()",
        "expect Tuning.lives == 3",
        "call PrefsManager.SetCoinsValue(5)",
        "expect pref COINSEARNED int 5",
        "call PrefsManager.SetGameMode(\"city\")",
        "expect pref Mode string \"city\"",
        "call PrefsManager.SetSound(0.5)",
        "expect pref sounds float 0.5",
        "call PrefsManager.GetCurrentLevel()",
        "expect pref LEVEL absent",
    });
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(RunnerErrorTest, BadCallsSayWhy) {
    // Arguments are numbered from 1. An int is accepted where a float is wanted, so Configure(1,
    // 2, 3, "x") gets past its second argument and fails at the third; a float is not cut down to
    // an int, so Add(1.5) is refused. The count of arguments must match an overload exactly, and a
    // trailing comma asks for one more value.
    const ErrorCase cases[] = {
        {"call Probe.Add()", "Probe.Add does not take 0 arguments"},
        {"call Probe.Add(1, 2)", "Probe.Add does not take 2 arguments"},
        {"call Probe.Add(\"x\")", "Probe.Add: argument 1: expected int, got string \"x\""},
        {"call Probe.Add(1.5)", "Probe.Add: argument 1: expected int, got float 1.5"},
        {"call Probe.Configure(1, 2, 3, \"x\")",
         "Probe.Configure: argument 3: expected bool, got int 3"},
        {"call Probe.Follow(3)", "Probe.Follow: argument 1: expected object reference, got int 3"},
        {"call Probe.Pair(/Truck/Cab)",
         "Probe.Pair: argument 1: /Truck/Cab is not or has no Probe"},
        {"call Probe.Nope()", "Probe has no operation 'Nope'"},
        {"call Label.Add(1)", "Label has no operation 'Add'"},
        {"call Probe.Add(1,)", "expected a value"},
        {"call Probe.Add(nobody)", "unknown type 'nobody'"},
        {"call Probe#9.Add(1)", "there is no live Probe #9"},
        {"call Probe.count.Add(1)", "'Probe.count' is not an object or component"},
        {"call Nobody.Run()", "unknown type 'Nobody'"},
        {"call Tuning.AddLives()", "Tuning.AddLives does not take 0 arguments"},
        {"call Tuning.AddLives(\"x\")",
         "Tuning.AddLives: argument 1: expected int, got string \"x\""},
        {"call Tuning.Nope()", "Tuning has no operation 'Nope'"},
        {"call GameObject.SetActive(true)",
         "GameObject.SetActive needs an object: call it on an object path"},
        {"call PrefsManager.SetPlayerState(4)",
         "PrefsManager.SetPlayerState does not take 1 argument"},
        {"call PrefsManager.SetGameMode(3)",
         "PrefsManager.SetGameMode: argument 1: expected string, got int 3"},
    };
    for (const ErrorCase& c : cases) expectStopsAtLineTwo(c);

    // Without a scene the type Probe is still known but has no instance, and the message differs
    // from the one for an unknown type. The helper above cannot test this because it always loads
    // Garage first.
    world->clearScene();
    const Result r = run({"call Probe.Add(1)"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(contains(r.out, "test.scn:1: error: there is no live Probe")) << r.out;
}

// ---------------------------------------------------------------- expect call

TEST_F(RunnerTest, ExpectCallComparesWhatTheOperationReturns) {
    // Same scheme as for the plain comparisons: true means exit code 0, false means 1, and 2 fails
    // the row either way.
    struct Case {
        const char* expectation;
        bool holds;
    };
    // The operation's result takes the place of the left-hand path, with the same operators and
    // tolerance rules. Bump returns the new count, so Bump(2) gives 3 + 2 = 5 and
    // Bump(Probe#2.count) gives 3 + 7 = 10. The PrefsManager rows rely on what an empty store
    // yields: 0 coins, level 1, mode "free" and sound 1.
    const Case cases[] = {
        {"call Probe.Speed() == 1.5", true},
        {"call Probe.Speed() == 2", false},
        {"call Probe.Speed() > 1", true},
        {"call Probe.Speed() <= 1", false},
        {"call Probe.Speed() ~= 1.5009", true},
        {"call Probe.Speed() ~= 1.6", false},
        {"call Probe.Speed() ~= 1.6 0.2", true},
        {"call Probe#1.Speed() == 0", true},
        {"call Probe.Flag() == true", true},
        {"call Probe#1.Flag() == true", false},
        {"call Probe.Text() == \"rig\"", true},
        {"call Probe.Text() != \"rig\"", false},
        {"call /Trailer:Probe.Text() == \"trailer\"", true},
        {"call Probe.Offset() == (1, 2, 3)", true},
        {"call Probe.Offset() ~= (1, 2, 3.01) 0.05", true},
        {"call Probe.Offset() ~= (1, 2, 3.01)", false},
        {"call Probe.Partner() == Probe#2", true},
        {"call Probe.Partner() == /Trailer:Probe", true},
        {"call Probe.Partner() == Probe#1", false},
        {"call Probe#1.Partner() == null", true},
        {"call Probe.Partner() == null", false},
        {"call Probe.Buddy() == /Trailer", true},
        {"call Probe.Bump(2) == 5", true},
        {"call Probe.Bump(2) == Probe#1.count", false},
        {"call Probe.Bump(Probe#2.count) == 10", true},
        {"call Tuning.Lives() == 3", true},
        {"call Tuning.Lives() == Tuning.lives", true},
        {"call Tuning.Lives() > 3", false},
        {"call PrefsManager.GetCoinsValue() == 0", true},
        {"call PrefsManager.GetCurrentLevel() == 1", true},
        {"call PrefsManager.GetGameMode() == \"free\"", true},
        {"call PrefsManager.GetSound() == 1", true},
        {"call PrefsManager.GetPlayerState(3) == 1", false},
    };
    for (const Case& c : cases) {
        // Loading a scene does not reset prefs, so the store is replaced too; every row then
        // starts from the same defaults.
        platform::setStore(platform::Store::inMemory());
        const Result r = run({"load Garage", std::string("expect ") + c.expectation});
        EXPECT_EQ(r.code, c.holds ? 0 : 1) << c.expectation << "\n" << r.out;
        // Checks the summary as well as the code, which proves the line was counted as exactly one
        // expectation.
        EXPECT_TRUE(contains(r.out, c.holds ? "passed (1 expectations)" : "1 of 1 expectations failed"))
            << c.expectation << "\n" << r.out;
    }
}

TEST_F(RunnerTest, ExpectCallRunsTheOperationOnceAndReportsItsAnswer) {
    const Result r = run({
        "load Garage",
        "expect call Probe.Bump(1) == 4",
        "expect Probe.count == 4",
        "expect call Probe.Bump(1) == 9",
        "expect Probe.count == 5",
        "expect call Probe.Text() == \"tow\"",
        "expect call Probe.Partner() == null",
        "call PrefsManager.SetCoinsValue(120)",
        "expect call PrefsManager.GetCoinsValue() == 120",
        "expect call PrefsManager.GetCoinsValue() < 100",
    });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.out, "test.scn:4: expectation failed: expect call Probe.Bump(1) == 9\n    actual: 5\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "test.scn:6: expectation failed: expect call Probe.Text() == \"tow\"\n    "
                                "actual: \"rig\"\n"))
        << r.out;
    // A component is printed as object path, colon and type, while a plain object such as the
    // buddy is printed by its path alone.
    EXPECT_TRUE(contains(r.out, "test.scn:7: expectation failed: expect call Probe.Partner() == null\n    "
                                "actual: /Trailer:Probe\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "test.scn:10: expectation failed: expect call PrefsManager.GetCoinsValue() < 100\n"
                                "    actual: 120\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "4 of 8 expectations failed")) << r.out;
    EXPECT_EQ(read("Probe.count").asInt(), 5);
}

TEST_F(RunnerErrorTest, MalformedExpectCallsStopAtTheirLine) {
    // An operation without a return value is an error here, even though a plain call line accepts
    // it. An unclosed bracket also gets its own message, because the text after it could belong to
    // either the arguments or the comparison.
    const ErrorCase cases[] = {
        {"expect call Probe.Add(1) == 4", "Probe.Add returns nothing: there is no value to compare"},
        {"expect call Tuning.Reset() == 3", "Tuning.Reset returns nothing: there is no value to compare"},
        {"expect call Probe.Speed()", "expected expect call TARGET.OPERATION(ARGS) OP VALUE"},
        {"expect call Probe.Speed() ==", "expected a value"},
        {"expect call Probe.Speed() = 1.5", "unknown comparison '='"},
        {"expect call Probe.Text() < \"a\"", "< compares numbers"},
        {"expect call Probe.Text() ~= \"rig\"", "~= compares numbers or vectors"},
        {"expect call Probe.Speed() ~= 1 -1", "the tolerance cannot be negative"},
        {"expect call Probe.Speed() ~= 1 wide", "the tolerance must be a number, got 'wide'"},
        {"expect call Probe.Offset() == (1, 2)", "== cannot compare a vector3 with a vector2"},
        {"expect call Probe.Nope() == 1", "Probe has no operation 'Nope'"},
        {"expect call Probe.Bump() == 1", "Probe.Bump does not take 0 arguments"},
        {"expect call Probe.Bump(\"x\") == 1", "Probe.Bump: argument 1: expected int, got string \"x\""},
        {"expect call Probe.Bump(1 == 1", "'(' is not closed"},
        {"expect call Probe.count == 3", "expected call TARGET.OPERATION(ARGS)"},
        {"expect call Speed() == 1", "expected call TARGET.OPERATION(ARGS)"},
        {"expect call Nobody.Run() == 1", "unknown type 'Nobody'"},
        {"expect call Probe#9.Speed() == 1", "there is no live Probe #9"},
        {"expect call Probe.Speed() == nobody", "unknown type 'nobody'"},
    };
    for (const ErrorCase& c : cases) expectStopsAtLineTwo(c);
}

TEST_F(RunnerTest, AnExpectCallThatCannotBeReadDoesNotRunTheOperation) {
    // Four ways to spoil the part after the call: a wrong operator, a missing value, no comparison
    // at all and a bad tolerance. The whole line has to be read before the operation runs.
    for (const char* line : {"expect call Probe.Bump(1) = 4", "expect call Probe.Bump(1) ==",
                             "expect call Probe.Bump(1)", "expect call Probe.Bump(1) ~= 4 wide"}) {
        // One Bump(1) would leave 4, so a count of 3 shows that the error came before any side
        // effect.
        const Result r = run({"load Garage", line});
        EXPECT_EQ(r.code, 2) << line << "\n" << r.out;
        EXPECT_EQ(read("Probe.count").asInt(), 3) << line;
    }
}

// ---------------------------------------------------------------- scenes, frames, time

TEST_F(RunnerTest, LoadsScenesByNameAndBuildIndex) {
    const Result r = run({
        "expect scene Garage",
        "load 1",
        "expect scene Track",
        "expect scene 1",
        "expect text /Finish \"Finish\"",
        "load Garage",
        "expect scene 0",
        "expect scene Garage",
        "expect scene Track",
        "expect scene 1",
    });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(
        r.out,
        "test.scn:1: expectation failed: expect scene Garage\n    actual: \"\" (index -1)\n"))
        << r.out;
    EXPECT_TRUE(contains(
        r.out,
        "test.scn:9: expectation failed: expect scene Track\n    actual: \"Garage\" (index 0)\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "test.scn:10: expectation failed: expect scene 1\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "3 of 8 expectations failed")) << r.out;
}

TEST_F(RunnerTest, RunAndFramesStepTheFixedFrameTime) {
    // Holds the lines to run after the load, with the frames and the game seconds they must add up
    // to.
    struct Case {
        Lines lines;
        int frames;
        double seconds;
    };
    // Seconds are turned into whole frames at the current rate. At 60 per second, 0.5 s is 30
    // frames, and 0.01 s is 0.6 of a frame yet still steps one. At 24 per second, 2.5 s is 60
    // frames. The last row changes the rate midway: 30 + 60 = 90 frames over 1 + 1 = 2 seconds.
    const Case cases[] = {
        {{"frames 5"}, 5, 5.0 / 60},
        {{"frames 0"}, 0, 0},
        {{"run 1"}, 60, 1},
        {{"run 0.5"}, 30, 0.5},
        {{"run 0.01"}, 1, 1.0 / 60},
        {{"run 0"}, 0, 0},
        {{"framerate 30", "run 1"}, 30, 1},
        {{"framerate 30", "frames 3"}, 3, 0.1},
        {{"framerate 24", "run 2.5"}, 60, 2.5},
        {{"framerate 30", "run 1", "framerate 60", "run 1"}, 90, 2},
    };
    for (const Case& c : cases) {
        Lines lines = {"load Garage"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        // Probe counts its own updates, so this checks that components were really stepped and not
        // just that the clock moved. The second Probe must see the same number of frames.
        lines.push_back("expect Probe.updates == " + std::to_string(c.frames));
        lines.push_back("expect Probe#1.updates == " + std::to_string(c.frames));
        // to_string keeps six decimals, so 1/60 is written as 0.016667. The explicit tolerance
        // covers that rounding and the error of summing many frame times.
        lines.push_back("expect Probe.elapsed ~= " + std::to_string(c.seconds) + " 0.0001");
        // The world and its clock live on through all the cases, so the test measures differences
        // from here. They also show that loading Garage adds no frames of its own.
        const int64_t framesBefore = world->clock().frameCount;
        const double realBefore = world->clock().realtime;
        const Result r = run(lines);
        EXPECT_EQ(r.code, 0) << c.lines.back() << "\n" << r.out;
        EXPECT_EQ(world->clock().frameCount - framesBefore, c.frames) << c.lines.back();
        // The clock is compared with the unrounded seconds, so the tolerance can be far tighter
        // than in the script.
        EXPECT_NEAR(world->clock().realtime - realBefore, c.seconds, 1e-9) << c.lines.back();
    }
}

TEST_F(RunnerTest, InAWindowEveryFrameIsDrawnAndScreenshotsAreWritten) {
    // Headless a screenshot line is skipped and the script goes on.
    Result r = run({"load Garage", "screenshot a.png", "expect Probe.count == 3"});
    // No window is wired for this run, so the screenshot line neither fails nor counts as an
    // expectation.
    EXPECT_EQ(r.code, 0) << r.out;

    // Shared by all the windowed runs below and not reset between them.
    int drawn = 0;
    std::vector<std::string> pictures;
    // Passed to run() as its wire argument. It stands in for a real window with one callback that
    // draws a frame and one that writes a picture.
    auto window = [&](scenario::Runner& runner) {
        runner.setWindow([&] { ++drawn; },
                         [&](const std::string& file, std::string& error) {
                             // The picture callback reports failure by returning false and filling
                             // in the error text, which the runner puts into its message.
                             if (file == "full.png") {
                                 error = "the disk is full";
                                 return false;
                             }
                             // Notes how many frames had been drawn when the picture was taken,
                             // which proves that stepping and drawing keep pace.
                             pictures.push_back(file + " after " + std::to_string(drawn));
                             return true;
                         });
    };
    // Three frames, then 0.5 s at 60 per second for 30 more, so the pictures come after 3 and 33
    // draws. The quotes let a file name contain a space and are not part of the name.
    r = run({"load Garage", "frames 3", "screenshot first.png", "run 0.5", "screenshot \"second one.png\""}, window);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(pictures, (std::vector<std::string>{"first.png after 3", "second one.png after 33"}));
    EXPECT_TRUE(contains(r.out, "screenshot: first.png\n")) << r.out;

    // A picture that cannot be written stops the script at its line.
    r = run({"load Garage", "screenshot full.png", "expect Probe.count == 99"}, window);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_TRUE(contains(r.out, "test.scn:2: error: screenshot full.png: the disk is full")) << r.out;
    // With a window present, a screenshot line without a file name is an error as well.
    r = run({"screenshot"}, window);
    EXPECT_EQ(r.code, 2) << r.out;
}

TEST_F(RunnerTest, TimescaleIsTheWorldsTimeScale) {
    // 0.5 has an exact binary form, so the scripted comparison cannot fail through float rounding.
    // The scale is set on the world before the run and must survive the start of the script.
    world->setTimeScale(0.5f);
    const Result r = run({"expect timescale 0.5", "expect timescale 1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(
        contains(r.out, "test.scn:2: expectation failed: expect timescale 1\n    actual: 0.5\n"))
        << r.out;
}

TEST_F(RunnerTest, SeedReseedsTheWorldsRandomSource) {
    // The middle value and both ends of the accepted range: the last one is 2^64 - 1, the largest
    // unsigned 64-bit number.
    const char* seeds[] = {"42", "0", "18446744073709551615"};
    for (const char* seed : seeds) {
        const Result r = run({std::string("seed ") + seed});
        ASSERT_EQ(r.code, 0) << seed << "\n" << r.out;
        // A second generator with the same seed is the reference. Both must hand out the same
        // sequence, which also means the seed command itself draws no numbers.
        platform::Random expected(std::stoull(seed));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(world->random().next(), expected.next()) << seed;
    }
}

// ---------------------------------------------------------------- active, text, log

TEST_F(RunnerTest, ActiveChecksTheHierarchyAndActiveSelfTheObject) {
    // "active" asks whether the object and all its parents are on, "active-self" looks at the
    // object's own flag. Lights is off and Beam is on, so Beam is active-self but not active. A
    // component path stands for its object, and Probe#3 shows that numbering includes components
    // on inactive objects.
    const Result r = run({
        "load Garage",
        "expect active /Truck true",
        "expect active /Truck/Lights false",
        "expect active-self /Truck/Lights false",
        "expect active /Truck/Lights/Beam false",
        "expect active-self /Truck/Lights/Beam true",
        "expect active Probe#3 false",
        "expect active /Truck:Probe true",
        "expect active /Truck/Lights/Beam true",
        "expect active-self /Truck/Lights true",
    });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(contains(r.out,
                         "test.scn:9: expectation failed: expect active /Truck/Lights/Beam true\n  "
                         "  actual: false\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out,
                         "test.scn:10: expectation failed: expect active-self /Truck/Lights true\n "
                         "   actual: false\n"))
        << r.out;
    // Nine expect lines; the last two are written to fail so that the report for both forms is
    // checked.
    EXPECT_TRUE(contains(r.out, "2 of 9 expectations failed")) << r.out;
}

TEST_F(RunnerTest, TextReadsAStringOrTheTextOfAComponent) {
    const Result r = run({
        "load Garage",
        "expect text /Truck/Cab \"Cab 1\"",
        "expect text /Truck/Cab:Label \"Cab 1\"",
        "expect text Probe.text \"rig\"",
        "expect text /Sign \"Welcome, \\\"driver\\\"\"",
        "expect text /Sign:Marker \"Welcome, \\\"driver\\\"\"",
        "expect text /Truck:Probe[1] \"second\"",
        "expect text /Truck/Cab \"Cab 2\"",
    });
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(contains(r.out,
                         "test.scn:8: expectation failed: expect text /Truck/Cab \"Cab 2\"\n    "
                         "actual: \"Cab 1\"\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "1 of 7 expectations failed")) << r.out;
}

TEST_F(RunnerTest, TextOfAnObjectOutsideTheSceneIsAnError) {
    // This script only loads the scene. The world outlives the Runner, so the Probe is still there
    // for the write below and for the second script.
    ASSERT_EQ(run({"load Garage"}).code, 0);
    // Must stay alive until the second script has run, because the Probe is given a raw pointer to
    // it.
    const std::unique_ptr<platform::Object> sheet = scenariotest::makeSheet();
    scenario::Paths(*world).resolve("Probe.asset").write(Value(sheet.get()));
    const Result r = run({"expect text Probe.asset \"x\""});
    EXPECT_EQ(r.code, 2);
    // An object that is not in a scene has no path, so the message names its type instead.
    EXPECT_TRUE(contains(r.out, "test.scn:1: error: expected a UI text, got Sheet")) << r.out;
}

TEST_F(RunnerTest, ExpectLogSearchesOnlyAfterThePreviousMatch) {
    const Result r = run({
        "load Garage",
        "expect log \"scene 'Garage' loaded\"",
        "call Probe.Say(\"alpha\")",
        "call Probe.Say(\"beta\")",
        "expect log \"beta\"",
        "expect log \"alpha\"",
        "call Probe.Say(\"tick 1\")",
        "call Probe.Shout(\"tick 2\")",
        "expect log \"tick\"",
        "expect log \"ck 2\"",
        "expect log \"tick\"",
    });
    EXPECT_EQ(r.code, 1);
    // The count of 0 shows that the position stands right after "beta", with no lines logged
    // since.
    EXPECT_TRUE(contains(r.out,
                         "test.scn:6: expectation failed: expect log \"alpha\"\n    actual: 0 "
                         "lines since the previous expect log\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "test.scn:11: expectation failed: expect log \"tick\"\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "2 of 6 expectations failed")) << r.out;
}

TEST_F(RunnerTest, AFailedExpectLogKeepsItsPlaceAndShowsTheRecentLines) {
    const Result r = run({
        "load Garage",
        "call Probe.Say(\"one\")",
        "expect log \"two\"",
        "expect log \"loaded\"",
        "expect log \"one\"",
    });
    EXPECT_EQ(r.code, 1);
    // The lines searched in vain are listed oldest first, so the reader of a report can see what
    // was logged instead.
    EXPECT_TRUE(contains(r.out,
                         "test.scn:3: expectation failed: expect log \"two\"\n"
                         "    actual: 2 lines since the previous expect log\n"
                         "      scene 'Garage' loaded\n"
                         "      one\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "1 of 3 expectations failed")) << r.out;
}

TEST_F(RunnerTest, ExpectLogSeesDebugLinesThatTheTerminalAndFileDoNot) {
    // The test means something only while debug lines are below the output level, so it stops here
    // if another test left the level changed.
    ASSERT_EQ(platform::log::outputLevel(), platform::log::Level::Info);
    // The whispered line must be found although it is below that level, and it must keep its place
    // before "after" in the searched lines.
    const Result r = run({
        "load Garage",
        "call Probe.Whisper(\"rotation 12.5\")",
        "call Probe.Say(\"after\")",
        "expect log \"rotation 12.5\"",
        "expect log \"after\"",
    });
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(RunnerTest, ExpectLogSeesOnlyLinesLoggedWhileTheScriptRuns) {
    // Logged before run() creates the Runner, so a script that searched the log's full history
    // would find it and pass wrongly.
    platform::log::info("logged before the script");
    const Result r = run({"expect log \"before the script\""});
    EXPECT_EQ(r.code, 1) << r.out;
}

// ---------------------------------------------------------------- prefs

TEST_F(RunnerTest, PrefsSetStoresTypedValuesThatExpectPrefReads) {
    // A string value needs quotes only when it contains spaces, and a key may be quoted for the
    // same reason. A key that was never set reads as absent, which differs from holding 0 or an
    // empty text.
    const Result r = run({
        "prefs set Coins int 5",
        "prefs set Volume float 0.35",
        "prefs set Mode string \"city mode\"",
        "prefs set Word string plain",
        "prefs set \"Odd Key\" int -2",
        "expect pref Coins int 5",
        "expect pref Volume float 0.35",
        "expect pref Mode string \"city mode\"",
        "expect pref Word string plain",
        "expect pref \"Odd Key\" int -2",
        "expect pref Missing absent",
    });
    EXPECT_EQ(r.code, 0) << r.out;
    // Reads the store directly, so a mistake shared by "prefs set" and "expect pref" cannot hide.
    // The fallbacks passed here differ from the expected values, so a missing key fails.
    auto& s = platform::store();
    EXPECT_EQ(s.getInt("Coins", 0), 5);
    // Exact comparison works because the stored number and the literal are the same float nearest
    // to 0.35.
    EXPECT_EQ(s.getFloat("Volume", 0), 0.35f);
    EXPECT_EQ(s.getString("Mode", ""), "city mode");
    EXPECT_EQ(s.getString("Word", ""), "plain");
    EXPECT_EQ(s.getInt("Odd Key", 0), -2);
}

TEST_F(RunnerTest, ExpectPrefReportsWhatTheStoreHolds) {
    // Prepares the store, then gives one expectation that must fail and the exact text shown as
    // its actual value.
    struct Case {
        std::function<void(platform::Store&)> setup;
        const char* expectation;
        const char* actual;
    };
    // The type is part of the expectation: an int 5 does not satisfy "float 5", nor does the
    // string "5" satisfy "int 5". On a type mismatch the report names the key and the type held;
    // when the type is right it shows the value alone. A stored 0 counts as present and an absent
    // key does not count as 0.
    const Case cases[] = {
        {[](auto& s) { s.setInt("K", 5); }, "expect pref K int 6", "5"},
        {[](auto& s) { s.setInt("K", 5); }, "expect pref K float 5", "\"K\" holds an int: 5"},
        {[](auto& s) { s.setString("K", "5"); }, "expect pref K int 5",
         "\"K\" holds a string: \"5\""},
        {[](auto& s) { s.setFloat("K", 0.5f); }, "expect pref K string \"0.5\"",
         "\"K\" holds a float: 0.5"},
        {[](auto& s) { s.setFloat("K", 0.5f); }, "expect pref K float 0.25", "0.5"},
        {[](auto& s) { s.setString("K", ""); }, "expect pref K string \"x\"", "\"\""},
        {[](auto&) {}, "expect pref K int 0", "\"K\" is absent"},
        {[](auto& s) { s.setInt("K", 0); }, "expect pref K absent", "\"K\" holds an int: 0"},
    };
    for (const Case& c : cases) {
        // All rows use the key K, so a value left by the previous row would spoil the ones that
        // need it absent or of another type.
        platform::setStore(platform::Store::inMemory());
        c.setup(platform::store());
        const Result r = run({c.expectation});
        EXPECT_EQ(r.code, 1) << c.expectation << "\n" << r.out;
        EXPECT_TRUE(contains(r.out, std::string("test.scn:1: expectation failed: ") +
                                        c.expectation + "\n    actual: " + c.actual + "\n"))
            << r.out;
    }
}

TEST_F(RunnerTest, PrefsClearEmptiesTheStore) {
    platform::store().setInt("A", 1);
    platform::store().setString("B", "b");
    // The first expectation proves the value was there before the clear, so the absent checks
    // after it cannot pass by accident.
    const Result r =
        run({"expect pref A int 1", "prefs clear", "expect pref A absent", "expect pref B absent"});
    EXPECT_EQ(r.code, 0) << r.out;
    // Looks at the whole store, which would also reveal an entry that the script did not ask
    // about.
    EXPECT_TRUE(platform::store().entries().empty());
}

TEST_F(RunnerTest, PlayerStateRecordsOwnershipAndTheLastVehicle) {
    // One call writes two keys: the state under "player" plus the number, and the number itself
    // under UnlockLastjeep. With (4, 0) that gives player4 = 0 and UnlockLastjeep = 4, so the last
    // vehicle is recorded even when the state is 0.
    const Result r = run({
        "expect pref player4 absent",
        "expect pref UnlockLastjeep absent",
        "call PrefsManager.SetPlayerState(4, 0)",
        "expect pref player4 int 0",
        "expect pref UnlockLastjeep int 4",
    });
    EXPECT_EQ(r.code, 0) << r.out;
}

// ---------------------------------------------------------------- commands added by modules

TEST_F(RunnerTest, AddedCommandsReplaceTheUnavailableOnesAndReportLikeBuiltins) {
    // Captured by reference and filled across all three runs below, so the sizes checked later
    // include the earlier presses.
    std::vector<std::string> pressed;
    auto wire = [&](scenario::Runner& runner) {
        // Registering a name the runner already knows replaces its handler; without this, "press"
        // stops with the "not available yet" error. The handler reads its own arguments from the
        // cursor.
        runner.addCommand("press", [&](scenario::Runner& r, scenario::TextCursor& args) {
            const std::string button = args.word();
            // Throwing ScriptError stops the script with code 2, just as a malformed built-in line
            // does.
            if (button == "?") throw scenario::ScriptError("which button?");
            if (button == "Locked") {
                // fail() records a failed expectation and returns, so the handler has to return by
                // itself. Calling it twice for one line still counts as one failure, as the "1 of
                // 2" below shows.
                r.fail("the button is locked");
                r.fail("and greyed out");
                return;
            }
            pressed.push_back(button);
        });
    };
    const Result passing = run({"press Start", "press Garage"}, wire);
    EXPECT_EQ(passing.code, 0) << passing.out;
    EXPECT_EQ(pressed, (std::vector<std::string>{"Start", "Garage"}));

    const Result failing = run({"press Locked", "expect Tuning.lives == 3"}, wire);
    EXPECT_EQ(failing.code, 1);
    // The first fail() message is the one printed as the actual value.
    EXPECT_TRUE(contains(
        failing.out,
        "test.scn:1: expectation failed: press Locked\n    actual: the button is locked\n"))
        << failing.out;
    EXPECT_TRUE(contains(failing.out, "test.scn: 1 of 2 expectations failed")) << failing.out;

    const Result stopped = run({"press ?", "press After"}, wire);
    EXPECT_EQ(stopped.code, 2);
    EXPECT_TRUE(contains(stopped.out, "test.scn:1: error: which button?\n")) << stopped.out;
    // Still the two presses from the passing run: the locked button returned early, and "press
    // After" never ran because the error stopped the script.
    EXPECT_EQ(pressed.size(), 2u);
}

}  // namespace

// The scenario runner's input command feeds the virtual axes and buttons as a player would.

#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario/input_command.h"
#include "app/scenario/runner.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/world_fixture.h"

namespace {

// Members are built in the order they are declared, so input has to stand above virtualInput,
// whose constructor takes it. Scripts and assertions meet in this one world: a script feeds its
// input through a runner, and the test reads virtualInput or input afterwards.
class InputCommandTest : public testsupport::WorldFixture {
protected:
    // Each call builds a new runner, but on the same world, scenes and out, so a key held by one
    // script is still held when the next one runs. Returns the runner's result: 0 for a script
    // that ran through, 2 for one stopped by a malformed line.
    int run(const std::string& text) {
        scenario::Runner runner(*world, scenes, out);
        scenario::addInputCommand(runner);
        return runner.run(scenario::Script::fromText("input.scn", text));
    }
    platform::Input input{*world};
    platform::VirtualInput virtualInput{*world, input};
    platform::SceneManager scenes{*world, CC_CONTENT_DIR};
    std::ostringstream out;
};

TEST_F(InputCommandTest, AxesAndButtonsReachTheVirtualInputAtTheNextFrame) {
    ASSERT_EQ(run("input axis Vertical 1\n"
                  "input axis Horizontal -0.5\n"
                  "input button Filling hold\n"
                  "frames 1\n"),
              0)
        << out.str();
    EXPECT_FLOAT_EQ(virtualInput.axis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(virtualInput.axis("Horizontal"), -0.5f);
    EXPECT_TRUE(virtualInput.buttonDown("Filling"));
    ASSERT_EQ(run("frames 1\ninput button Filling up\nframes 1\n"), 0) << out.str();
    EXPECT_TRUE(virtualInput.buttonUp("Filling"));
    ASSERT_EQ(run("input button FillingPark down\nframes 1\n"), 0) << out.str();
    EXPECT_TRUE(virtualInput.buttonDown("FillingPark"));
}

TEST_F(InputCommandTest, KeysAreHeldTappedAndReleasedByName) {
    ASSERT_EQ(run("input key Escape hold\nframes 1\n"), 0) << out.str();
    EXPECT_TRUE(input.keyDown(platform::Key::Escape));
    EXPECT_TRUE(input.key(platform::Key::Escape));
    ASSERT_EQ(run("frames 1\n"), 0) << out.str();
    EXPECT_TRUE(input.key(platform::Key::Escape)) << "held until released";
    EXPECT_FALSE(input.keyDown(platform::Key::Escape));
    ASSERT_EQ(run("input key Escape up\nframes 1\n"), 0) << out.str();
    EXPECT_TRUE(input.keyUp(platform::Key::Escape));
    EXPECT_FALSE(input.key(platform::Key::Escape));
    // A tap: down and up in the same frame, nothing held after it.
    ASSERT_EQ(run("input key LeftShift down\nframes 1\n"), 0) << out.str();
    EXPECT_TRUE(input.keyDown(platform::Key::LeftShift));
    EXPECT_TRUE(input.keyUp(platform::Key::LeftShift));
    ASSERT_EQ(run("frames 1\n"), 0) << out.str();
    EXPECT_FALSE(input.key(platform::Key::LeftShift));
    EXPECT_FALSE(input.keyDown(platform::Key::LeftShift));
}

TEST_F(InputCommandTest, MalformedLinesStopTheScript) {
    // One mistake a line: a value out of range, a word for a number, an unknown action, an unknown
    // kind of input, a trailing word, an unknown key name, a missing action.
    const char* lines[] = {
        "input axis Vertical 2",
        "input axis Vertical fast",
        "input button Filling press",
        "input wiggle Filling",
        "input button Filling hold now",
        "input key Escape press",
        "input key Esc down",
        "input key Escape",
        "input key Escape down now",
    };
    for (const char* line : lines) {
        // The stream is shared by all passes; emptied here, it can match only an error of this
        // very line.
        out.str("");
        EXPECT_EQ(run(line), 2) << line;
        EXPECT_NE(out.str().find("input.scn:1: error:"), std::string::npos) << out.str();
    }
}

}  // namespace

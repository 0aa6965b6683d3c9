// The scenario runner's `touch` command, run from script text against the test content
// (tests/physics/data/content): enter, stay and exit go through the physics world's own dispatch.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario/runner.h"
#include "app/scenario/touch_command.h"
#include "physics_test_support.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"

namespace physicstest {
namespace {

// What one script run leaves behind: the runner's return value and the text it printed. The tests
// read 0 as a script that ran through and 2 as one stopped by an error; -1 stays only if no run
// has filled it in.
struct Result {
    int code = -1;
    std::string out;
};

class TouchCommandTest : public PhysicsTest {
protected:
    // The base set-up comes first because the scene manager is built on its world. Each test gets
    // its own in-memory store.
    void SetUp() override {
        PhysicsTest::SetUp();
        platform::setStore(platform::Store::inMemory());
        scenes = std::make_unique<platform::SceneManager>(*world, CC_TEST_DATA_DIR "/content");
        scenes->loadBuildList();
        scenes->setDeterministic(true);
    }
    void TearDown() override {
        // The scene manager holds on to the fixture's world, so it goes before the base class
        // tears down.
        scenes.reset();
        PhysicsTest::TearDown();
    }
    // Runs the lines as "test.scn", after "load Yard".
    Result run(const std::vector<std::string>& lines) {
        std::string text = "load Yard\n";
        for (const std::string& l : lines) text += l + "\n";
        std::ostringstream out;
        scenario::Runner runner(*world, *scenes, out);
        scenario::addTouchCommand(runner);
        Result r;
        r.code = runner.run(scenario::Script::fromText("test.scn", text));
        r.out = out.str();
        return r;
    }
    std::unique_ptr<platform::SceneManager> scenes;
};

// The step that brings the enter counts no stay, so "stay 4" gives exactly 4. The 30 frames after
// the exit show that the touch is really over: neither count moves again.
TEST_F(TouchCommandTest, EnterStayAndExitArriveStepByStepOnBothSides) {
    const Result r = run({
        "touch /Checkpoint enter",
        "expect /Checkpoint:Listener.enters == 1",
        "expect /Checkpoint:Listener.stays == 0",
        "expect /Truck:Listener.enters == 1",
        "touch /Checkpoint stay 4",
        "expect /Checkpoint:Listener.stays == 4",
        "expect /Truck:Listener.stays == 4",
        "expect /Checkpoint:Listener.exits == 0",
        "touch /Checkpoint exit",
        "expect /Checkpoint:Listener.exits == 1",
        "expect /Truck:Listener.exits == 1",
        "frames 30",
        "expect /Checkpoint:Listener.stays == 4",
        "expect /Checkpoint:Listener.enters == 1",
    });
    EXPECT_EQ(r.code, 0) << r.out;
    // The player's solid box on the cab touched, and the truck's body object heard it too (the
    // cab joined the physics first, so its side hears each event first).
    std::vector<std::string> want = {"truck:enter:Checkpoint", "checkpoint:enter:Cab"};
    for (int k = 0; k < 4; ++k) {
        want.push_back("truck:stay:Checkpoint");
        want.push_back("checkpoint:stay:Cab");
    }
    want.push_back("truck:exit:Checkpoint");
    want.push_back("checkpoint:exit:Cab");
    // Comparing the whole journal checks the order of the two sides within each step as well, and
    // that nothing else was heard.
    EXPECT_EQ(journal(), want);
}

// Depot's four stays come from both touchers, at one step for each enter or exit. Drone stays
// during the step in which the cab's trigger enters (1), the cab's trigger stays during the step
// in which Drone exits (2), and "stay 2" adds the last two (4).
TEST_F(TouchCommandTest, ByNamesTheTouchingObjectOrCollider) {
    const Result r = run({
        "touch /Depot enter by /Drone",
        "expect /Depot:Listener.enters == 1",
        "expect /Drone:Listener.enters == 1",
        "expect /Truck:Listener.enters == 0",
        // The cab's second box is its trigger: two triggers touch as well.
        "touch /Depot enter by /Truck/Cab:BoxCollider[1]",
        "expect /Depot:Listener.enters == 2",
        "touch /Depot exit by /Drone",
        "expect /Drone:Listener.exits == 1",
        "expect /Depot:Listener.exits == 1",
        "touch /Depot stay 2 by /Truck/Cab:BoxCollider[1]",
        "expect /Depot:Listener.stays == 4",
    });
    EXPECT_EQ(r.code, 0) << r.out;
}

// The side that remains hears the exit, while the truck, switched off itself, hears none.
TEST_F(TouchCommandTest, ATouchEndsLikeARealOneWhenTheToucherGoes) {
    const Result r = run({
        "touch /Checkpoint enter",
        "set /Truck.active = false",
        "expect /Checkpoint:Listener.exits == 1",
        "expect /Truck:Listener.exits == 0",
        "frames 10",
        "expect /Checkpoint:Listener.stays == 0",
    });
    EXPECT_EQ(r.code, 0) << r.out;
}

// Pauses the application, as a full-screen ad shown from the game would, after `after` steps.
class PauseAfterSteps : public platform::FrameSubsystem {
public:
    PauseAfterSteps(platform::World& world, int after) : world_(world), left_(after) {}
    void physicsStep(float) override {
        // The test for a positive count makes the pause happen once: at 0 the counter stops, so
        // later steps do not pause again, and a start value of 0 never pauses.
        if (left_ > 0 && --left_ == 0) world_.setApplicationPaused(true);
    }

private:
    platform::World& world_;
    int left_;
};

TEST_F(TouchCommandTest, WaitingForStepsIsRefusedWhileTheApplicationIsPaused) {
    world->setApplicationPaused(true);
    Result r = run({"touch /Checkpoint enter", "expect /Checkpoint:Listener.enters == 99"});
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("test.scn:2: error: a full-screen ad holds the game: no physics step comes until it closes"),
              std::string::npos)
        << r.out;
    world->setApplicationPaused(false);

    // A pause that begins on the way stops the wait at once instead of running out its frames.
    PauseAfterSteps pauser(*world, 3);
    // The pauser lives on this test's stack, so it is taken out of the world again below, before
    // it goes out of scope. Of its 3 steps the enter uses one, which leaves 2 of the 10 stays done
    // when the pause begins; hence "after 2 of the steps".
    world->addSubsystem(&pauser);
    // Both counters are added up so that a frame counts whether the clock books it as run or as
    // held.
    const int64_t framesBefore = world->clock().frameCount + world->clock().heldFrames;
    r = run({"touch /Checkpoint enter", "touch /Checkpoint stay 10"});
    world->removeSubsystem(&pauser);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("test.scn:3: error: a full-screen ad holds the game after 2 of the steps"), std::string::npos)
        << r.out;
    EXPECT_LT(world->clock().frameCount + world->clock().heldFrames - framesBefore, 10) << "no frames were run out";
}

// One bad script and the error it must give. The name also becomes part of the test's name, so it
// has to be unique and made of letters, digits and spaces.
struct TouchError {
    const char* name;
    std::vector<std::string> lines;  // the last one must stop the script
    const char* message;
};

// GoogleTest finds this by overload and prints the case's name in its messages; without it the
// struct would appear as raw bytes.
void PrintTo(const TouchError& c, std::ostream* os) { *os << c.name; }

class TouchErrorTest : public TouchCommandTest, public testing::WithParamInterface<TouchError> {};

TEST_P(TouchErrorTest, AMalformedOrImpossibleTouchStopsTheScriptAtItsLine) {
    const TouchError& c = GetParam();
    std::vector<std::string> lines = c.lines;
    lines.push_back("expect /Checkpoint:Listener.enters == 99");  // never reached
    const Result r = run(lines);
    EXPECT_EQ(r.code, 2) << c.name << "\n" << r.out;
    // Counted from c.lines, without the expectation added above, plus 1 for the load. "exit twice"
    // has three lines, so its error must be at test.scn:4.
    const std::string where = "test.scn:" + std::to_string(c.lines.size() + 1) + ": error: ";
    EXPECT_NE(r.out.find(where), std::string::npos) << c.name << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << "\n" << r.out;
}

// Each message is only a part of the expected text. The stay limit is tried just past its edge
// (4320001 against 4320000, a day at 50 steps a second) and at 2^64 - 1, the largest 64-bit
// unsigned value, which must be refused as too long and not wrap round to a small count.
INSTANTIATE_TEST_SUITE_P(
    Lines, TouchErrorTest,
    testing::Values(
        TouchError{"no trigger", {"touch /Rock enter"}, "neither /Rock:BoxCollider nor /Truck/Cab:BoxCollider is a trigger"},
        TouchError{"no body", {"touch /Depot enter by /Rock"}, "has a Rigidbody"},
        TouchError{"stay before enter", {"touch /Checkpoint stay 3"}, "'touch /Checkpoint enter' first"},
        TouchError{"exit before enter", {"touch /Checkpoint exit"}, "nothing to exit"},
        TouchError{"exit twice", {"touch /Checkpoint enter", "touch /Checkpoint exit", "touch /Checkpoint exit"},
                   "nothing to exit"},
        TouchError{"unknown action", {"touch /Checkpoint hop"}, "expected touch PATH enter|stay N|exit [by PATH]"},
        TouchError{"stay zero", {"touch /Checkpoint enter", "touch /Checkpoint stay 0"},
                   "expected a number of physics steps (1 or more), got '0'"},
        TouchError{"stay longer than a day", {"touch /Checkpoint enter", "touch /Checkpoint stay 4320001"},
                   "at most 4320000 physics steps (a day) run at once, got 4320001"},
        TouchError{"stay past the counter", {"touch /Checkpoint enter", "touch /Checkpoint stay 18446744073709551615"},
                   "at most 4320000 physics steps (a day) run at once"},
        TouchError{"not by", {"touch /Checkpoint enter with /Drone"}, "expected touch PATH"},
        TouchError{"extra words", {"touch /Checkpoint exit by /Drone now"}, "unexpected text: now"},
        TouchError{"no collider", {"touch /Sign enter"}, "'/Sign' carries no collider in the physics"},
        TouchError{"no player", {"set /Truck.active = false", "touch /Checkpoint enter"},
                   "no active object tagged \"Player\" has a collider"}),
    [](const testing::TestParamInfo<TouchError>& info) {
        // GoogleTest accepts no spaces in a parameter's name, so "exit twice" becomes
        // "exit_twice".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

}  // namespace
}  // namespace physicstest

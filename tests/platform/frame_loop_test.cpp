// The frame: the order of its phases, the fixed physics steps and the clock.

#include <gtest/gtest.h>

#include <algorithm>

#include "core_test_support.h"
#include "platform/core/time.h"

namespace coretest {
namespace {

using platform::GameObject;
using platform::Time;
using Strings = std::vector<std::string>;

using FrameLoopTest = WorldTest;

// Notes each phase of one frame from inside it.
class PhaseProbe : public Recorder {
public:
    // Both requests are made in the first frame but land apart: Bump, with no delay, runs in that
    // same frame, while the routine's first note waits for the next one.
    void start() override {
        note("start");
        startRoutine(watch());
        invoke("Bump", 0);
    }
    // Each co_await hands control back to the loop, so the note after it shows where in the frame
    // the loop resumes the routine.
    platform::Routine watch() {
        co_await platform::NextFrame{};
        note("routine");
        co_await platform::EndOfFrame{};
        note("endOfFrame");
    }
};

// Writes bare phase names to the same journal as the components, so the two kinds of call can be
// compared in one sequence.
class StepSpy : public platform::FrameSubsystem {
public:
    void pollInput() override { journal().push_back("pollInput"); }
    void physicsStep(float dt) override { journal().push_back("physicsStep"); }
    void afterUpdate() override { journal().push_back("afterUpdate"); }
    void render() override { journal().push_back("render"); }
};

TEST_F(FrameLoopTest, PhasesRunInTheContractOrder) {
    if (platform::registry().beginModule("frame loop test"))
        platform::registry().component<PhaseProbe, Recorder>("PhaseProbe");
    StepSpy spy;
    world->addSubsystem(&spy);
    GameObject* o = world->createObject("P");
    auto* probe = o->addComponent<PhaseProbe>();
    // Moved in whole: GCC 12 takes the in-place copy of a one-letter literal for an overlap (-Wrestrict).
    probe->label = std::string("P");
    probe->noteSteps = true;
    // Adding the component has already journaled its awake and onEnable, which are not part of the
    // frame under test.
    journal().clear();
    // 0.02 s: exactly one physics step.
    frame(0.02);
    // The start comes before the first fixedUpdate, and components take their fixedUpdate before
    // the subsystem's physicsStep. Bump lands between afterUpdate and lateUpdate.
    EXPECT_EQ(journal(), (Strings{"pollInput", "P.start", "P.fixedUpdate", "physicsStep", "P.update", "afterUpdate",
                                  "P.Bump", "P.lateUpdate", "render"}));
    journal().clear();
    frame(0.02);
    // The start is not repeated. The routine resumes in the slot Bump had in the first frame, and
    // its EndOfFrame wait ends after render.
    EXPECT_EQ(journal(), (Strings{"pollInput", "P.fixedUpdate", "physicsStep", "P.update", "afterUpdate",
                                  "P.routine", "P.lateUpdate", "render", "P.endOfFrame"}));
    // The world belongs to the fixture and outlives this local spy, so it must let go of the
    // pointer before the test returns.
    world->removeSubsystem(&spy);
}

class StepCounter : public platform::Component {
public:
    int steps = 0;
    float stepDelta = 0;
    float frameDelta = 0;
    // Reads deltaTime inside the step, where it should be the fixed step and not the frame's
    // length.
    void fixedUpdate() override {
        ++steps;
        stepDelta = Time::deltaTime();
    }
    void update() override { frameDelta = Time::deltaTime(); }
};

TEST_F(FrameLoopTest, PhysicsStepsFollowScaledTime) {
    struct Case {
        const char* name;
        float timeScale;
        double frameTime;
        int frameCount;
        int expectedSteps;
    };
    // Steps are 0.02 s of scaled time. One second gives 1 / 0.02 = 50 at either frame rate, and
    // half speed gives 0.5 / 0.02 = 25. The long frame counts as 1/3 s, which holds 16 whole steps
    // (16.67 rounded down).
    const Case cases[] = {
        {"one second at 60 fps", 1.0f, 1.0 / 60, 60, 50},
        {"one second at 30 fps", 1.0f, 1.0 / 30, 30, 50},
        {"half speed", 0.5f, 1.0 / 60, 60, 25},
        {"frozen", 0.0f, 1.0 / 60, 60, 0},
        {"a long frame is clamped to a third of a second", 1.0f, 1.0, 1, 16},
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps the time scale and any time left over from the last
        // step out of the next case.
        platform::World w;
        auto* counter = w.createObject("C")->addComponent<StepCounter>();
        w.setTimeScale(c.timeScale);
        for (int k = 0; k < c.frameCount; ++k) w.runFrame(c.frameTime);
        EXPECT_EQ(counter->steps, c.expectedSteps) << c.name;
    }
}

TEST_F(FrameLoopTest, DeltaTimeIsTheStepInsideStepsAndScaledFrameTimeOutside) {
    auto* counter = world->createObject("C")->addComponent<StepCounter>();
    world->setTimeScale(0.5f);
    // Ten frames at half speed make about 0.083 s of scaled time, enough for four steps, so
    // stepDelta has really been set by a fixedUpdate.
    frames(10);
    EXPECT_FLOAT_EQ(counter->stepDelta, 0.02f);
    EXPECT_FLOAT_EQ(counter->frameDelta, 0.5f / 60.0f);
    // time() adds up scaled time and realtimeSinceStartup() unscaled time, so after the same ten
    // frames the first is half the second.
    EXPECT_NEAR(Time::time(), 10 * 0.5 / 60.0, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 10 / 60.0, 1e-6);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
}

TEST_F(FrameLoopTest, InvalidTimeScalesAreRefusedWithAnError) {
    LogCapture errors;
    world->setTimeScale(0.25f);
    world->setTimeScale(-1.0f);
    world->setTimeScale(std::numeric_limits<float>::quiet_NaN());
    // A refused value leaves the last good scale in force. The two error lines below belong to the
    // negative and the NaN scale; the valid 0.25 logs nothing.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    EXPECT_EQ(errors.lines.size(), 2u);
}

TEST_F(FrameLoopTest, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    struct Adder : platform::Component {
        bool done = false;
        void update() override {
            // The flag limits this to one Recorder; without it each later update would add another
            // and spoil the second journal.
            if (done) return;
            done = true;
            gameObject().addComponent<Recorder>()->label = "New";
        }
    };
    world->createObject("A")->addComponent<Adder>();
    frame();
    // It woke inside addComponent, before the label was set.
    EXPECT_EQ(journal(), (Strings{"?.awake", "?.onEnable"})) << "no start or update in the frame it came";
    journal().clear();
    frame();
    EXPECT_EQ(journal(), (Strings{"New.start", "New.update", "New.lateUpdate"}));
}

}  // namespace
}  // namespace coretest

namespace coretest {
namespace {

// Leaves the world in the middle of its own render call.
class Leaver : public platform::FrameSubsystem {
public:
    explicit Leaver(platform::World& w) : world(w) {}
    void render() override {
        journal().push_back("leaver");
        // The removal happens while the world is still going through its subsystems for this
        // phase, which is the case under test.
        world.removeSubsystem(this);
    }
    platform::World& world;
};

class Counter : public platform::FrameSubsystem {
public:
    void render() override { journal().push_back("counter"); }
    ~Counter() override { journal().push_back("counter freed"); }
};

TEST_F(FrameLoopTest, ASubsystemLeavingMidPhaseDoesNotMakeTheNextOneMissItsCall) {
    // The world is given a plain pointer to this local object but takes ownership of the Counter,
    // so only the Counter is freed with the world.
    Leaver leaver(*world);
    world->addSubsystem(&leaver);
    world->adoptSubsystem(std::make_unique<Counter>());
    journal().clear();
    frame();
    frame();
    // Frame one calls both, although the leaver removes itself just before the counter's turn;
    // frame two has only the counter. A loop that skipped an entry after the removal would lose
    // the first "counter".
    EXPECT_EQ(journal(), (Strings{"leaver", "counter", "counter"}));
    EXPECT_NE(world->findSubsystem<Counter>(), nullptr);
    EXPECT_EQ(world->findSubsystem<Leaver>(), nullptr);
    world.reset();
    EXPECT_EQ(journal().back(), "counter freed") << "owned subsystems go with their world";
}

}  // namespace
}  // namespace coretest

namespace coretest {
namespace {

TEST_F(FrameLoopTest, ADrawIntervalRendersOneFrameInNAndEveryOtherPhaseEachFrame) {
    StepSpy spy;
    world->addSubsystem(&spy);
    world->setDrawInterval(3);
    // Counts afresh from the journal at each call, so the totals run on until the journal is
    // cleared.
    auto renders = [] { return std::count(journal().begin(), journal().end(), "render"); };
    auto polls = [] { return std::count(journal().begin(), journal().end(), "pollInput"); };
    journal().clear();
    frame();
    EXPECT_EQ(renders(), 1) << "the first frame draws";
    for (int k = 0; k < 6; ++k) frame();
    EXPECT_EQ(renders(), 3) << "frames 1, 4 and 7";
    EXPECT_EQ(polls(), 7);
    // Held frames (a full-screen ad) count too: the picture still moves now and then.
    world->setApplicationPaused(true);
    // These are frames 8, 9 and 10. Frame 10 is the next one due after 7, so the total goes from 3
    // to 4 while paused.
    for (int k = 0; k < 3; ++k) frame();
    EXPECT_EQ(renders(), 4);
    world->setApplicationPaused(false);
    world->setDrawInterval(0);
    journal().clear();
    frame();
    frame();
    EXPECT_EQ(renders(), 2) << "an interval below 1 draws every frame";
    world->removeSubsystem(&spy);
}

}  // namespace
}  // namespace coretest

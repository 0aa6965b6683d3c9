// The application pause: while it holds, frames move the real clock and run only the
// subsystems' input poll and render; no game time, physics, hooks, routines or delayed calls
// pass, and real-time waits leave the held time out.

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "platform/core/time.h"

namespace coretest {
namespace {

using platform::Routine;

// Counts the phases a subsystem is called for, and the pause changes it is told of.
class Probe : public platform::FrameSubsystem {
public:
    // The tests compare these counts with a copy taken earlier, so what setup added does not
    // matter.
    int polls = 0, steps = 0, afterUpdates = 0, renders = 0, ends = 0;
    std::vector<bool> pauses;
    std::vector<int64_t> pausedAtFrame;
    void pollInput() override { ++polls; }
    void physicsStep(float) override { ++steps; }
    void afterUpdate() override { ++afterUpdates; }
    void render() override { ++renders; }
    void endFrame() override { ++ends; }
    void applicationPause(bool paused) override {
        pauses.push_back(paused);
        pausedAtFrame.push_back(platform::Time::frameCount());
    }
};

class Stepper : public platform::Component {
public:
    // One routine below raises each counter: next and endOfFrame go up once per resume, scaled and
    // real once when their single wait ends.
    int next = 0, endOfFrame = 0, scaled = 0, real = 0;
    bool pauseInUpdate = false;
    // The unscaled delta seen by the latest update; -1 marks that no update has run yet.
    float realDelta = -1;
    void update() override {
        realDelta = platform::Time::unscaledDeltaTime();
        if (pauseInUpdate) {
            // Cleared before asking, so one request gives one pause; left set, the first update
            // after a resume would pause the application again.
            pauseInUpdate = false;
            world().setApplicationPaused(true);
        }
    }
};

Routine everyFrame(Stepper* s) {
    for (;;) {
        co_await platform::NextFrame{};
        ++s->next;
    }
}
Routine everyEndOfFrame(Stepper* s) {
    for (;;) {
        co_await platform::EndOfFrame{};
        ++s->endOfFrame;
    }
}
Routine scaledOnce(Stepper* s, float seconds) {
    co_await platform::WaitForSeconds{seconds};
    ++s->scaled;
}
Routine realOnce(Stepper* s, float seconds) {
    co_await platform::WaitForRealSeconds{seconds};
    ++s->real;
}

// Runs a world with a counting subsystem and one object that carries both a Recorder and a
// Stepper. Each test begins one frame in, at 1/60 s, with the start hooks behind it and the
// journal empty, so later entries come from the test's own frames.
class ApplicationPauseTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The world gets the address of a fixture member. The world belongs to a base class and is
        // destroyed after probe, so TearDown has to remove the probe first.
        world->addSubsystem(&probe);
        platform::GameObject* o = recorderObject("O");
        recorder = o->getComponent<Recorder>();
        // Puts fixedUpdate into the journal too, so that an empty journal also rules out physics
        // hooks.
        recorder->noteSteps = true;
        stepper = o->addComponent<Stepper>();
        frame();
        journal().clear();
    }
    void TearDown() override {
        world->removeSubsystem(&probe);
        WorldTest::TearDown();
    }
    Probe probe;
    Recorder* recorder = nullptr;
    Stepper* stepper = nullptr;
};

TEST_F(ApplicationPauseTest, HeldFramesMoveOnlyTheRealClockAndRunNoGamePhase) {
    stepper->startRoutine(everyFrame(stepper));
    stepper->startRoutine(everyEndOfFrame(stepper));
    stepper->startRoutine(scaledOnce(stepper, 0.05f));
    stepper->startRoutine(realOnce(stepper, 0.05f));
    recorder->invoke("Bump", 0.05f);
    world->setApplicationPaused(true);
    // This and the probe below are copies, taken after the pause is asked for but before a held
    // frame runs; held, further down, is a reference to the live clock.
    const platform::Clock before = world->clock();
    const Probe calls = probe;

    frames(120);
    // The message is built only when the check fails, so front() is not called on an empty
    // journal.
    EXPECT_TRUE(journal().empty()) << "no update, lateUpdate or fixedUpdate: " << journal().front();
    EXPECT_EQ(probe.steps, calls.steps);
    EXPECT_EQ(probe.afterUpdates, calls.afterUpdates);
    EXPECT_EQ(probe.ends, calls.ends);
    EXPECT_EQ(probe.polls, calls.polls + 120) << "input and the ad's clock go on";
    EXPECT_EQ(probe.renders, calls.renders + 120) << "drawing goes on";
    // The counters only go up from zero, so a zero sum means that none of the four routines got
    // past its wait.
    EXPECT_EQ(stepper->next + stepper->endOfFrame + stepper->scaled + stepper->real, 0);
    EXPECT_EQ(recorder->counter, 0) << "no delayed call";
    const platform::Clock& held = world->clock();
    EXPECT_EQ(held.frameCount, before.frameCount);
    EXPECT_EQ(held.time, before.time);
    EXPECT_EQ(held.fixedTime, before.fixedTime);
    EXPECT_EQ(held.unscaledTime, before.unscaledTime);
    // 120 held frames of 1/60 s make the 2.0 s.
    EXPECT_NEAR(held.realtime - before.realtime, 2.0, 1e-9) << "the real clock goes on";
    EXPECT_EQ(held.heldFrames, 120);
    EXPECT_FLOAT_EQ(held.timeScale, 1) << "the pause is not a time scale";

    world->setApplicationPaused(false);
    frames(3);
    EXPECT_EQ(stepper->next, 3);
    EXPECT_EQ(stepper->endOfFrame, 3);
    EXPECT_EQ(stepper->scaled, 1) << "3 frames make the 0.05 s";
    EXPECT_EQ(stepper->real, 1) << "real-time waits count the game's frames only";
    EXPECT_EQ(recorder->counter, 1);
    // A physics step is 0.02 s: the 1/60 s of setup is too short for one, and 4/60 = 0.0667 s
    // holds three with about 0.0067 s left over.
    EXPECT_EQ(probe.steps, calls.steps + 3) << "the 4/60 s run so far owe three physics steps";
    EXPECT_EQ(world->clock().frameCount, before.frameCount + 3);
}

TEST_F(ApplicationPauseTest, ChangesTakeEffectAtTheNextFrameAndAreToldOnce) {
    // Asked for during a frame: the rest of that frame runs.
    stepper->pauseInUpdate = true;
    frame();
    EXPECT_TRUE(world->applicationPaused());
    // applicationPaused answers with the request, frameHeld with what happened to the latest
    // frame, so the two differ until the next frame runs.
    EXPECT_FALSE(world->frameHeld());
    EXPECT_EQ(only("lateUpdate").size(), 1u) << "the frame that asked goes to its end";
    EXPECT_TRUE(probe.pauses.empty()) << "told when it takes effect";

    journal().clear();
    frame();
    EXPECT_TRUE(world->frameHeld());
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(probe.pauses, std::vector<bool>{true});
    world->setApplicationPaused(true);
    frames(2);
    EXPECT_EQ(probe.pauses, std::vector<bool>{true}) << "asking again changes nothing";

    world->setApplicationPaused(false);
    EXPECT_TRUE(world->frameHeld()) << "the last frame was held";
    frame();
    EXPECT_FALSE(world->frameHeld());
    EXPECT_EQ(probe.pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(only("update").size(), 1u);

    // Paused and resumed before any frame came: nothing is held, nobody is told.
    world->setApplicationPaused(true);
    world->setApplicationPaused(false);
    journal().clear();
    frame();
    EXPECT_EQ(only("update").size(), 1u);
    // Still the two changes told earlier, true and then false; this pair added none.
    EXPECT_EQ(probe.pauses.size(), 2u);
}

TEST_F(ApplicationPauseTest, ARealTimeWaitResumesWithTheTimeItHadLeft) {
    stepper->startRoutine(realOnce(stepper, 1.0f));
    frames(30);
    world->setApplicationPaused(true);
    frames(600);  // ten seconds of an ad
    world->setApplicationPaused(false);
    frame();
    // A delta measured across the whole pause would be a little over 10 s here.
    EXPECT_NEAR(stepper->realDelta, 1.0 / 60, 1e-6) << "the first frame back gets its own time only";
    // The 30 frames before the pause used 0.5 s of the wait. The first frame back and these 28
    // bring it to 59/60 s, and one more completes the second.
    frames(28);
    EXPECT_EQ(stepper->real, 0) << "half a second was left when the pause began";
    frame();
    EXPECT_EQ(stepper->real, 1);
    EXPECT_NEAR(platform::Time::unscaledTimeAsDouble(), world->clock().realtime - 10.0, 1e-9);
}

TEST_F(ApplicationPauseTest, StructuralChangesInAHeldFrameWaitForTheGame) {
    world->setApplicationPaused(true);
    // The request needs a frame to take effect, so this one makes sure the object below is created
    // while the world is held.
    frame();
    // What an ad's close button or a script does between held frames.
    platform::GameObject* late = recorderObject("Late");
    EXPECT_EQ(only("awake").size(), 1u) << "a new object wakes at once";
    frames(5);
    EXPECT_TRUE(only("start").empty()) << "but starts with the game's next frame";
    world->destroy(late);
    frame();
    EXPECT_EQ(only("onDestroy").size(), 1u) << "destruction is not game time: a held frame ends with it";
    world->setApplicationPaused(false);
    frame();
    // Late was destroyed before a game frame could start it, and O had its start during setup, so
    // resuming adds no start entry.
    EXPECT_EQ(only("start").size(), 0u);
}

}  // namespace
}  // namespace coretest

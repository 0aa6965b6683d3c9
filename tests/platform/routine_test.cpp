// Routines: scaled, real-time, next-frame and end-of-frame waits, child routines and their
// values, stopping by handle, by owner and by deactivation.

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "platform/core/time.h"

namespace coretest {
namespace {

using platform::GameObject;
using platform::Routine;
using platform::Value;

// Runs whatever routine a test hands it and notes its progress.
class Runner : public platform::Component {
public:
    std::vector<std::string> steps;
    double lastStepRealTime = -1;
    int64_t lastStepFrame = -1;
    // The two stamps are overwritten by each mark, so they describe the latest step only, while
    // steps keeps the whole order.
    void mark(const std::string& s) {
        steps.push_back(s);
        lastStepRealTime = platform::Time::realtimeAsDouble();
        lastStepFrame = platform::Time::frameCount();
    }
};

class RoutineTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        owner = world->createObject("Owner");
        runner = owner->addComponent<Runner>();
    }
    GameObject* owner = nullptr;
    Runner* runner = nullptr;
};

// One mark on each side of the wait lets a test read the state from the number of steps: one means
// still waiting, two means finished.
Routine scaledWait(Runner* r, float seconds) {
    r->mark("begin");
    co_await platform::WaitForSeconds{seconds};
    r->mark("end");
}

Routine realWait(Runner* r, float seconds) {
    r->mark("begin");
    co_await platform::WaitForRealSeconds{seconds};
    r->mark("end");
}

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWait) {
    runner->startRoutine(scaledWait(runner, 1));
    // No frame has run yet, so the first mark must have been made inside startRoutine.
    EXPECT_EQ(runner->steps, std::vector<std::string>{"begin"});
}

TEST_F(RoutineTest, ScaledWaitFreezesAtTimeScaleZeroAndResumesAfter) {
    runner->startRoutine(scaledWait(runner, 0.5f));
    world->setTimeScale(0);
    // At a sixtieth of a second per frame this is two seconds of real time, four times the wait,
    // and none of it may count.
    frames(120);
    EXPECT_EQ(runner->steps.size(), 1u);
    world->setTimeScale(1);
    // One frame short of the half second. It would already be over if any of the frozen time had
    // been credited.
    frames(29);
    EXPECT_EQ(runner->steps.size(), 1u);
    frame();
    EXPECT_EQ(runner->steps.size(), 2u) << "half a second is thirty frames";
}

TEST_F(RoutineTest, RealTimeWaitRunsAtTimeScaleZeroAndLastsAtLeastOneFrame) {
    world->setTimeScale(0);
    runner->startRoutine(realWait(runner, 1.0f));
    const double began = platform::Time::realtimeAsDouble();
    frames(59);
    EXPECT_EQ(runner->steps.size(), 1u);
    frame();
    ASSERT_EQ(runner->steps.size(), 2u) << "sixty sixtieths are one second";
    EXPECT_NEAR(runner->lastStepRealTime - began, 1.0, 1e-9);

    // A zero wait still takes one frame.
    runner->steps.clear();
    runner->startRoutine(realWait(runner, 0));
    // Read before the frame runs. The counter must still hold this number when the routine
    // resumes, so it may move on only after the routines of that frame.
    const int64_t startFrame = platform::Time::frameCount();
    EXPECT_EQ(runner->steps.size(), 1u);
    frame();
    ASSERT_EQ(runner->steps.size(), 2u);
    EXPECT_EQ(runner->lastStepFrame, startFrame) << "it ends in the very next frame";
}

// The first tick comes at the start and each later one a frame after the one before. With n = 0
// the body ends without yielding, so an awaiting parent receives an empty value.
Routine counter(Runner* r, int n) {
    for (int k = 1; k <= n; ++k) {
        r->mark("tick");
        co_yield k;  // records the value and waits a frame
    }
}

Routine parent(Runner* r) {
    Value last = co_await counter(r, 3);
    r->mark("child gave " + last.toString());
    Value none = co_await counter(r, 0);
    r->mark("empty child gave " + none.toString());
}

TEST_F(RoutineTest, AwaitingAChildReceivesItsLastValue) {
    runner->startRoutine(parent(runner));
    // Three yields cost three frames, so five leave room for the parent to finish as well.
    frames(5);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"tick", "tick", "tick", "child gave 3", "empty child gave none"}));
}

TEST_F(RoutineTest, StoppingOneRoutineByItsHandleLeavesTheOthers) {
    auto a = runner->startRoutine(counter(runner, 100));
    auto b = runner->startRoutine(scaledWait(runner, 0.1f));
    runner->stopRoutine(a);
    EXPECT_FALSE(world->routines().isRunning(a));
    EXPECT_TRUE(world->routines().isRunning(b));
    runner->steps.clear();
    // The wait of 0.1 seconds is about six frames, so it ends within these ten. Any tick in the
    // list would come from the stopped counter.
    frames(10);
    EXPECT_EQ(runner->steps, std::vector<std::string>{"end"});
}

TEST_F(RoutineTest, StopAllEndsEveryRoutineOfTheComponentOnly) {
    auto* other = world->createObject("Other")->addComponent<Runner>();
    runner->startRoutine(counter(runner, 100));
    // Parent is already waiting for its own counter at this point, so one call to stopAllRoutines
    // has to end a nested routine too.
    runner->startRoutine(parent(runner));
    auto kept = other->startRoutine(counter(other, 100));
    runner->stopAllRoutines();
    runner->steps.clear();
    frames(3);
    EXPECT_TRUE(runner->steps.empty());
    EXPECT_TRUE(world->routines().isRunning(kept));
    EXPECT_EQ(world->routines().activeCount(), 1u) << "the stopped parent took its child along";
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsRoutinesForGood) {
    GameObject* child = world->createDetached("Child", &owner->transform());
    auto* childRunner = child->addComponent<Runner>();
    childRunner->startRoutine(counter(childRunner, 100));
    runner->startRoutine(counter(runner, 100));
    owner->setActive(false);
    // Switched back on without a frame in between. The routines must therefore end at the moment
    // of deactivation; merely skipping inactive objects during the frame would let them carry on
    // here.
    owner->setActive(true);
    runner->steps.clear();
    childRunner->steps.clear();
    frames(3);
    EXPECT_TRUE(runner->steps.empty());
    EXPECT_TRUE(childRunner->steps.empty()) << "a parent's deactivation reaches the children";
}

TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsItsRoutines) {
    runner->startRoutine(counter(runner, 100));
    runner->setEnabled(false);
    runner->steps.clear();
    frames(3);
    // One tick per frame: the routine depends on the object being active, not on the component
    // being enabled.
    EXPECT_EQ(runner->steps.size(), 3u);
}

Routine deactivateSelf(Runner* r) {
    r->mark("before");
    // This call ends the very routine that is making it. Its frame must not be destroyed yet,
    // because the next line still runs in it and uses r; the wait below is where it stops for
    // good.
    r->gameObject().setActive(false);
    r->mark("after");  // the frame finishes its step, then is freed
    co_await platform::NextFrame{};
    r->mark("never");
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
    runner->startRoutine(deactivateSelf(runner));
    // With the object active again, a routine that had only been paused would go on and record the
    // last mark.
    owner->setActive(true);
    frames(3);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(world->routines().activeCount(), 0u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    LogCapture errors;
    owner->setActive(false);
    // Refused before the body runs: the handle is invalid and not even the first tick is recorded.
    auto h = runner->startRoutine(counter(runner, 3));
    EXPECT_FALSE(h.valid());
    EXPECT_TRUE(runner->steps.empty());
    EXPECT_TRUE(errors.contains("inactive"));
}

Routine failing(Runner* r) {
    // Waiting first makes the exception surface while a frame is running, and not inside
    // startRoutine.
    co_await platform::NextFrame{};
    throw std::runtime_error("routine broke");
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithAnErrorLine) {
    LogCapture errors;
    runner->startRoutine(failing(runner));
    frames(2);
    EXPECT_TRUE(errors.contains("routine broke"));
    EXPECT_EQ(world->routines().activeCount(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerFreesItsRoutines) {
    // This starts two routines, the parent and the child it waits for, and both have to be gone
    // after the owner is destroyed.
    runner->startRoutine(parent(runner));
    world->destroy(owner);
    frame();
    EXPECT_EQ(world->routines().activeCount(), 0u);
}

}  // namespace
}  // namespace coretest

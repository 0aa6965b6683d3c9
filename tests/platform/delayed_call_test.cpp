// Delayed calls by operation name.

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace coretest {
namespace {

using platform::GameObject;
using platform::Ref;

class DelayedCallTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        object = recorderObject("O");
        recorder = object->getComponent<Recorder>();
        // Gets the object's start hooks over with, so that delays in the tests count from a world
        // already running.
        frame();
        journal().clear();
    }
    GameObject* object = nullptr;
    Recorder* recorder = nullptr;
};

TEST_F(DelayedCallTest, RunsTheNamedOperationAfterScaledSeconds) {
    recorder->invoke("Bump", 0.5f);
    EXPECT_TRUE(recorder->isInvoking("Bump"));
    frames(29);
    EXPECT_EQ(recorder->counter, 0);
    frame();
    EXPECT_EQ(recorder->counter, 1) << "half a second is thirty frames";
    EXPECT_FALSE(recorder->isInvoking("Bump"));
}

// 0.3 s is 18 frames at 60 per second. The 600 frames at scale zero add nothing to it, so the call
// runs on the 18th frame after resuming, not the 17th.
TEST_F(DelayedCallTest, TimeScaleZeroHoldsThemAndResumingReleasesThem) {
    recorder->invoke("Bump", 0.3f);
    world->setTimeScale(0);
    frames(600);
    EXPECT_EQ(recorder->counter, 0);
    world->setTimeScale(1);
    frames(17);
    EXPECT_EQ(recorder->counter, 0);
    frame();
    EXPECT_EQ(recorder->counter, 1);
}

// The 0.1 s call is scheduled last but runs first, giving the first Second.Bump. The two 0.2 s
// calls fall due together and keep the order they were scheduled in: Second, then O.
TEST_F(DelayedCallTest, RunInOrderOfDueTimeThenOfScheduling) {
    auto* second = recorderObject("Second")->getComponent<Recorder>();
    frame();
    journal().clear();
    second->invoke("Bump", 0.2f);
    recorder->invoke("Bump", 0.2f);
    second->invoke("Bump", 0.1f);
    frames(30);
    EXPECT_EQ(only("Bump"), (std::vector<std::string>{"Second.Bump", "Second.Bump", "O.Bump"}));
}

TEST_F(DelayedCallTest, AreDroppedWhenTheComponentIsDestroyedButNotWhenItsObjectSleeps) {
    auto* other = recorderObject("Other")->getComponent<Recorder>();
    other->invoke("Bump", 0.1f);
    // The chain of getters leads back to other itself, so only the component is destroyed and its
    // object stays.
    world->destroy(other->gameObject().transform().gameObject().getComponent<Recorder>());
    recorder->invoke("Bump", 0.1f);
    object->setActive(false);
    frames(10);
    EXPECT_EQ(recorder->counter, 1) << "delayed calls are not cancelled by deactivation";
    // Empty for two reasons: one call was dropped with its component, the other has run.
    EXPECT_EQ(world->delayedCalls().size(), 0u);
}

TEST_F(DelayedCallTest, CancellingByNameOrAllStopsThem) {
    recorder->invoke("Bump", 0.1f);
    recorder->invoke("Bump", 0.2f);
    // Cancelling by name takes both waiting calls; the one added afterwards is left for the cancel
    // without a name.
    recorder->cancelInvoke("Bump");
    recorder->invoke("Bump", 0.3f);
    recorder->cancelInvoke();
    frames(30);
    EXPECT_EQ(recorder->counter, 0);
}

TEST_F(DelayedCallTest, UnknownOperationIsRefusedWithAnError) {
    LogCapture errors;
    recorder->invoke("NoSuchThing", 0.1f);
    // The error names the component type and the operation, and comes from invoke itself, before
    // any frame runs.
    EXPECT_TRUE(errors.contains("Recorder.NoSuchThing"));
    EXPECT_EQ(world->delayedCalls().size(), 0u);
}

// Re-arms itself with no delay: must not spin inside one frame.
class Rearmer : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Rearmer>& t) { t.op("Again", &Rearmer::Again); }

    int calls = 0;
    void Again() {
        ++calls;
        // A delay of 0 is due at once, so a queue that also ran calls added during its pass would
        // never finish.
        invoke("Again", 0);
    }
};

TEST_F(DelayedCallTest, CallScheduledWhileCallsRunWaitsForTheNextFrame) {
    // The module check keeps the type from being registered again if this test runs more than once
    // in a program.
    if (platform::registry().beginModule("delayed call test")) platform::registry().component<Rearmer>("Rearmer");
    auto* r = world->createObject("R")->addComponent<Rearmer>();
    r->invoke("Again", 0);
    frames(3);
    // One call per frame: the first comes from the test, the next two from Again itself.
    EXPECT_EQ(r->calls, 3);
}

}  // namespace
}  // namespace coretest

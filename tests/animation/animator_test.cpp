// The Animator: parameters, transitions, clip sampling, events and how it follows the frame.

#include <cmath>

#include "animation_test_support.h"

namespace animtest {
namespace {

using AnimatorTest = AnimationTest;

// ---------------------------------------------------------------- parameters and states

TEST_F(AnimatorTest, StartsInTheDefaultStateWithTheDefaultParameters) {
    Animator* a = rig("animations/gate.json");
    EXPECT_EQ(a->currentStateName(), "Closed") << "the default state, not the first listed";
    EXPECT_FALSE(a->GetBool("Open"));
    // Values other than zero and false come from the controller file, so they show that the
    // defaults were read and not merely zeroed.
    EXPECT_EQ(a->GetInteger("Level"), 2);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.5f);
    frames(3, 0.125);
    EXPECT_EQ(a->currentStateName(), "Closed");
}

TEST_F(AnimatorTest, SettersStoreValuesAndRefuseUnknownOrMistypedNames) {
    Animator* a = rig("animations/gate.json");
    a->SetBool("Open", true);
    a->SetInteger("Level", 7);
    a->SetFloat("Speed", -2.5f);
    EXPECT_TRUE(a->GetBool("Open"));
    EXPECT_EQ(a->GetInteger("Level"), 7);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), -2.5f);
    EXPECT_TRUE(errors.lines.empty());

    a->SetBool("Missing", true);
    a->SetFloat("Level", 1.0f);  // an int parameter
    // Reading an unknown name gives false and logs an error of its own.
    EXPECT_FALSE(a->GetBool("Missing"));
    EXPECT_EQ(a->GetInteger("Level"), 7) << "a refused set changes nothing";
    // One report from SetBool and one from GetBool. The set with the wrong type has its own
    // message and is not counted here.
    EXPECT_EQ(errors.count("no such parameter"), 2);
    EXPECT_EQ(errors.count("'Level': it is an int parameter"), 1);
}

TEST_F(AnimatorTest, ParametersAreOperationsOfTheRegisteredType) {
    Animator* a = rig("animations/gate.json");
    const platform::TypeInfo* type = platform::registry().find("Animator");
    ASSERT_NE(type, nullptr);
    const platform::Value setArgs[2] = {platform::Value("Level"), platform::Value(9)};
    // The operation is found by name and number of arguments and called on an untyped pointer, the
    // way data-driven callers reach it. Reading back 9 shows that the value arrived in the
    // parameter.
    type->findOp("SetInteger", 2)->call(a, setArgs);
    const platform::Value getArgs[1] = {platform::Value("Level")};
    EXPECT_EQ(type->findOp("GetInteger", 1)->call(a, getArgs), platform::Value(9));
    for (const char* op : {"SetBool", "SetFloat", "GetBool", "GetFloat", "SetTrigger", "Play"})
        EXPECT_TRUE(type->hasOp(op)) << op;
}

struct ConditionCase {
    const char* name;
    const char* setter;  // "bool", "int", "float" or "trigger"
    const char* parameter;
    float value;
    const char* expectedState;
};

// GoogleTest finds this by its argument type; without it a failing case would be printed as raw
// bytes.
void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }

class AnimatorConditionTest : public AnimationTest, public testing::WithParamInterface<ConditionCase> {};

// Each case sets at most one parameter and runs one frame. The other transitions out of Start have
// to stay closed at their default values, which the case "Nothing" checks by itself.
TEST_P(AnimatorConditionTest, TakesTheTransitionWhoseConditionHolds) {
    const ConditionCase& c = GetParam();
    Animator* a = rig("animations/conditions.json");
    // "none" matches no branch below, so that case leaves all the parameters alone.
    const std::string setter = c.setter;
    // The table keeps every value as a float; here it becomes a bool, with anything but zero true,
    // and below an int.
    if (setter == "bool") a->SetBool(c.parameter, c.value != 0);
    if (setter == "int") a->SetInteger(c.parameter, static_cast<int>(c.value));
    if (setter == "float") a->SetFloat(c.parameter, c.value);
    if (setter == "trigger") a->SetTrigger(c.parameter);
    frames(1, 1.0 / 60);
    EXPECT_EQ(a->currentStateName(), c.expectedState);
}

// The greater and less modes are strict: for "gt" 3 passes and 2 does not, for "lt" 2 passes and 3
// does not. The float values are exact in binary, so the equality cases do not depend on rounding.
const ConditionCase kConditions[] = {
    {"Nothing", "none", "", 0, "Start"},
    {"BoolTrue", "bool", "flag", 1, "BoolTrue"},
    {"BoolStillFalse", "bool", "flag", 0, "Start"},
    {"BoolFalse", "bool", "other", 0, "BoolFalse"},
    {"IntGreater", "int", "gt", 3, "IntGreater"},
    {"IntGreaterAtThreshold", "int", "gt", 2, "Start"},
    {"IntLess", "int", "lt", 2, "IntLess"},
    {"IntLessAtThreshold", "int", "lt", 3, "Start"},
    {"IntEquals", "int", "eq", 7, "IntEquals"},
    {"IntEqualsOther", "int", "eq", 6, "Start"},
    {"IntNotEquals", "int", "ne", 5, "IntNotEquals"},
    {"FloatGreater", "float", "fgt", 1.75f, "FloatGreater"},
    {"FloatGreaterAtThreshold", "float", "fgt", 1.5f, "Start"},
    {"FloatLess", "float", "flt", 1.25f, "FloatLess"},
    {"FloatEquals", "float", "feq", 2.5f, "FloatEquals"},
    {"FloatNotEquals", "float", "fne", 0.25f, "FloatNotEquals"},
    {"Trigger", "trigger", "fire", 0, "Triggered"},
};

// Test names may hold only letters, digits and underscores, so the name member of a case has to
// keep to those.
INSTANTIATE_TEST_SUITE_P(Modes, AnimatorConditionTest, testing::ValuesIn(kConditions),
                         [](const testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, EveryConditionOfATransitionMustHold) {
    Animator* a = rig("animations/gate.json");
    a->SetBool("Open", true);
    // Level starts at 2, which would satisfy the condition, so it has to be lowered first for Open
    // to be the only one that holds.
    a->SetInteger("Level", 1);  // the transition also wants Level > 1
    frames(2, 0.125);
    EXPECT_EQ(a->currentStateName(), "Closed");
    a->SetInteger("Level", 2);
    // One frame is enough once both hold, and Open did not have to be set again.
    frames(1, 0.125);
    EXPECT_EQ(a->currentStateName(), "Opening");
}

TEST_F(AnimatorTest, ExitTimeHoldsTheTransitionUntilTheStateHasPlayedThrough) {
    Animator* a = rig("animations/gate.json");
    a->SetBool("Open", true);
    frames(1, 0.125);
    ASSERT_EQ(a->currentStateName(), "Opening");
    a->SetBool("Open", false);  // the way back waits for exit time 1.0
    // Opening plays its 2 s clip at speed 2: 0.25 of state time per frame, 8 frames to the end.
    frames(7, 0.125);
    EXPECT_EQ(a->currentStateName(), "Opening");
    // The frame that entered Opening did not advance it, so 7 frames * 0.25 = 1.75 s of the 2 s
    // clip, which is 0.875.
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.875f);
    // The eighth frame brings the state to 2 s, exit time 1.0, and the waiting transition is taken
    // in that same frame.
    frames(1, 0.125);
    EXPECT_EQ(a->currentStateName(), "Closed");
}

TEST_F(AnimatorTest, ATriggerFromAnyStateFiresOnceAndIsUsedUp) {
    Animator* a = rig("animations/gate.json");
    a->SetBool("Open", true);
    frames(1, 0.125);
    ASSERT_EQ(a->currentStateName(), "Opening");
    // Open is still true, so it is the trigger that closes the gate here, not the way back from
    // Opening.
    a->SetTrigger("Slam");
    frames(1, 0.125);
    EXPECT_EQ(a->currentStateName(), "Closed");
    // Open still holds, so the gate opens again, and the used trigger does not slam it shut.
    for (int k = 0; k < 3; ++k) {
        // A trigger left set would take the any-state transition again and show Closed in one of
        // these frames. The first of them enters Opening from Closed.
        frames(1, 0.125);
        EXPECT_EQ(a->currentStateName(), "Opening") << "frame " << k;
    }
}

TEST_F(AnimatorTest, ATransitionFromAnyStateDoesNotRestartTheStateItLeadsTo) {
    Animator* a = rig("animations/clips.json");
    a->SetBool("Spin", true);  // any -> MoveLoop while Spin holds
    frames(1, 0.125);
    ASSERT_EQ(a->currentStateName(), "MoveLoop");
    frames(4, 0.125);
    // The entering frame stands at 0 and four more add 0.5 s at 10 units per second, hence x = 5.
    // If the transition were taken again in each frame, the state would start over and x would
    // stay at 0.
    EXPECT_TRUE(near(gate->transform().localPosition(), {5, 0, 0})) << "it plays on, 0.5 s in";
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndRefusesUnknownOnes) {
    Animator* a = rig("animations/clips.json");
    a->Play("Move");
    // Play takes effect at once; no frame has run yet.
    EXPECT_EQ(a->currentStateName(), "Move");
    a->Play("Nowhere");
    // A refused name leaves the running state alone.
    EXPECT_EQ(a->currentStateName(), "Move");
    EXPECT_EQ(errors.count("cannot play 'Nowhere'"), 1);
}

// ---------------------------------------------------------------- clips

struct SampleCase {
    const char* state;
    float time;
    Vec3 position;
    float barYaw;
    float barScaleX;
    bool lightActive;
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.state << " at " << c.time << " s"; }

class AnimatorSampleTest : public AnimationTest, public testing::WithParamInterface<SampleCase> {};

TEST_P(AnimatorSampleTest, WritesTheTracksAtThatTime) {
    const SampleCase& c = GetParam();
    Animator* a = rig("animations/clips.json");
    a->Play(c.state);
    // Advances by the given time directly, without a world frame. A time of 0 still writes the
    // pose, which the first case relies on.
    a->evaluate(c.time);
    EXPECT_TRUE(near(gate->transform().localPosition(), c.position));
    EXPECT_TRUE(near(bar->localRotation(), Quat::euler(0, c.barYaw, 0)));
    EXPECT_NEAR(bar->localScale().x, c.barScaleX, 1e-5f);
    // Only the x scale is animated, so y has to keep the value it had before.
    EXPECT_FLOAT_EQ(bar->localScale().y, 1.0f);
    EXPECT_EQ(light->activeSelf(), c.lightActive);
}

// Move: position (0,0,0) -> (10,0,0) at 1 s -> (10,4,0) at 2 s; Bar yaw 0 -> 90 at 1 s; Bar
// scale x 1 -> 3 at 2 s; Light on, off at 0.5 s, on at 1.5 s (steps).
const SampleCase kSamples[] = {
    {"Move", 0.0f, {0, 0, 0}, 0, 1.0f, true},
    {"Move", 0.25f, {2.5f, 0, 0}, 22.5f, 1.25f, true},
    {"Move", 0.5f, {5, 0, 0}, 45, 1.5f, false},
    {"Move", 1.0f, {10, 0, 0}, 90, 2.0f, false},
    {"Move", 1.5f, {10, 2, 0}, 90, 2.5f, true},
    {"Move", 2.0f, {10, 4, 0}, 90, 3.0f, true},
    {"Move", 3.0f, {10, 4, 0}, 90, 3.0f, true},       // a clip that does not loop holds its end
    {"MoveLoop", 2.5f, {5, 0, 0}, 45, 1.5f, false},   // 0.5 s into the second lap
    {"MoveLoop", 3.25f, {10, 1, 0}, 90, 2.25f, false},
};

// With no name function the cases are simply numbered; PrintTo supplies the state and time in the
// output.
INSTANTIATE_TEST_SUITE_P(Move, AnimatorSampleTest, testing::ValuesIn(kSamples));

TEST_F(AnimatorTest, AMissingTrackTargetIsReportedOnceAndSkipped) {
    Animator* a = rig("animations/clips.json");
    a->Play("Elsewhere");
    // Three frames meet the missing target three times, yet one report is expected, so a broken
    // clip does not log in every frame.
    frames(3, 0.125);
    EXPECT_EQ(errors.count("animates 'Nowhere', which is not a child of it"), 1);
    EXPECT_TRUE(near(gate->transform().localScale(), {1, 1, 1}));
}

TEST_F(AnimatorTest, ACrossFadeBlendsBothStatesForItsDuration) {
    Animator* a = rig("animations/clips.json");
    a->Play("Left");
    frames(1, 0.125);
    a->SetBool("Go", true);
    frames(1, 0.125);  // the fade to Right starts
    EXPECT_TRUE(a->isInTransition());
    // The frame that starts the fade gives Right no weight yet, so the pose is still that of Left,
    // at x = 0.
    EXPECT_TRUE(near(gate->transform().localPosition(), {0, 0, 0}));
    frames(2, 0.125);  // halfway through its 0.5 s
    EXPECT_TRUE(a->isInTransition());
    // Two frames are 0.25 s of the 0.5 s fade, so both states weigh one half: between x = 0 and x
    // = 10 that is 5.
    EXPECT_TRUE(near(gate->transform().localPosition(), {5, 0, 0}));
    // A flag cannot be blended, so it has to change hands at one point of the fade.
    EXPECT_FALSE(bar->gameObject().activeSelf()) << "the active flag follows the state fading in from halfway";
    frames(2, 0.125);
    EXPECT_FALSE(a->isInTransition());
    // At 0.5 s the fade is over and the pose is that of Right alone.
    EXPECT_EQ(a->currentStateName(), "Right");
    EXPECT_TRUE(near(gate->transform().localPosition(), {10, 0, 0}));
}

// ---------------------------------------------------------------- events

TEST_F(AnimatorTest, EventsFireOncePerPassInTimeOrderWithTheirArguments) {
    Animator* a = rig("animations/clips.json");
    a->Play("BeepOnce");
    // The clip holds its end for the last two seconds, and holding it must not fire the final
    // event again.
    frames(24, 0.125);  // 3 s of a 1 s clip that does not loop
    const std::vector<std::string> expected = {"EventLog.Ping", "EventLog.Count:3", "EventLog.Amount:1.5",
                                               "EventLog.Say:done"};
    EXPECT_EQ(heard(), expected);
}

TEST_F(AnimatorTest, ALoopingStateFiresItsEventsOnEveryLap) {
    Animator* a = rig("animations/clips.json");
    a->Play("BeepLoop");
    // The third lap is half done at 2.5 s: its first three events have fired, and the last, later
    // in the lap, has not. That gives 3, 3, 3 and 2.
    frames(20, 0.125);  // to 2.5 s: laps start at 0, 1 and 2
    EXPECT_EQ(countHeard("EventLog.Ping"), 3);
    EXPECT_EQ(countHeard("EventLog.Count:3"), 3);
    EXPECT_EQ(countHeard("EventLog.Amount:1.5"), 3);
    EXPECT_EQ(countHeard("EventLog.Say:done"), 2);
    // One frame may pass several laps at once; every pass still counts.
    heard().clear();
    // From 2.5 s to 4.5 s: laps start at 3 s and 4 s, which makes two pings, and the third and
    // fourth laps each pass their last event, which makes two more.
    a->evaluate(2.0f);
    EXPECT_EQ(countHeard("EventLog.Ping"), 2);
    EXPECT_EQ(countHeard("EventLog.Say:done"), 2);
}

TEST_F(AnimatorTest, AnEventCallsEveryComponentOfTheObjectThatHasTheOperation) {
    Animator* a = rig("animations/clips.json");
    gate->addComponent<Echo>();
    gate->addComponent<Switch>();  // no Ping: not called, and no complaint
    a->Play("BeepOnce");
    // A single frame passes the event at 0 s and stops short of the later ones, so the list holds
    // just the two pings.
    frames(1, 0.125);
    // EventLog comes first because rig added it before the test added Echo.
    const std::vector<std::string> expected = {"EventLog.Ping", "Echo.Ping"};
    EXPECT_EQ(heard(), expected);
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(AnimatorTest, AnEventNobodyReceivesIsReportedOnce) {
    Animator* a = rig("animations/clips.json");
    a->Play("Unheard");
    frames(24, 0.125);  // three laps
    // The message names the event, the clip and the path of the object, and it is logged once
    // however many laps go by.
    EXPECT_EQ(errors.count("animation event 'NobodyListens' of clip 'Unheard' has no receiver on '/Gate'"), 1);
}

TEST_F(AnimatorTest, EventsWaitForTimeToMove) {
    Animator* a = rig("animations/clips.json");
    a->Play("BeepOnce");
    world->setTimeScale(0);
    // The frames run but bring no time. A state that fired its first event on entry, or at a step
    // of zero length, would fail here.
    frames(5, 0.125);
    EXPECT_TRUE(heard().empty()) << "an event at 0 s fires when the state first plays, not before";
    world->setTimeScale(1);
    // The first real step has to include its own starting point; otherwise an event at exactly 0 s
    // would be lost.
    frames(1, 0.125);
    EXPECT_EQ(heard(), std::vector<std::string>{"EventLog.Ping"});
}

// ---------------------------------------------------------------- the frame

TEST_F(AnimatorTest, EvaluatesAfterUpdateAndBeforeLateUpdate) {
    Animator* a = rig("animations/conditions.json");
    auto* driver = world->createObject("Driver")->addComponent<Driver>();
    driver->animator = a;
    driver->parameter = "flag";
    frames(1, 0.125);  // update sets the flag, the animator takes Start -> BoolTrue, lateUpdate looks
    // An animator that ran before update would take the transition one frame late, and one that
    // ran after lateUpdate would leave "Start" here.
    EXPECT_EQ(driver->stateSeenLate, "BoolTrue");
}

TEST_F(AnimatorTest, FramesDriveItWithScaledTime) {
    Animator* a = rig("animations/clips.json");
    a->Play("Move");
    world->setTimeScale(0.5f);
    frames(4, 0.125);  // 0.25 s of scaled time
    // 4 * 0.125 * 0.5 = 0.25 s at 10 units per second, hence 2.5.
    EXPECT_TRUE(near(gate->transform().localPosition(), {2.5f, 0, 0}));
    a->speed = 2;
    // The world's time scale and the animator's speed multiply: 0.125 * 0.5 * 2 = 0.125 s, which
    // adds 1.25.
    frames(1, 0.125);  // 0.0625 scaled, twice as fast
    EXPECT_TRUE(near(gate->transform().localPosition(), {3.75f, 0, 0}));
}

struct FreezeCase {
    const char* name;
    bool byObject;  // deactivate the object rather than disable the component
};

void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }

class AnimatorFreezeTest : public AnimationTest, public testing::WithParamInterface<FreezeCase> {};

TEST_P(AnimatorFreezeTest, StopsWhereItIsAndResumesFromThere) {
    Animator* a = rig("animations/clips.json");
    a->Play("Move");
    // After Play the first frame already moves time, unlike after a transition, so four frames
    // make 0.5 s.
    frames(4, 0.125);
    ASSERT_TRUE(near(gate->transform().localPosition(), {5, 0, 0}));
    if (GetParam().byObject)
        gate->setActive(false);
    else
        a->setEnabled(false);
    // One second goes by while the animator is off; neither the pose nor the time of the state may
    // move.
    frames(8, 0.125);
    EXPECT_TRUE(near(gate->transform().localPosition(), {5, 0, 0}));
    // 0.5 s of the 2 s clip. The state is kept through the pause, not reset to its start.
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
    if (GetParam().byObject)
        gate->setActive(true);
    else
        a->setEnabled(true);
    frames(1, 0.125);
    // One frame adds 1.25. Had the missed second been made up, the gate would already be at x =
    // 10.
    EXPECT_TRUE(near(gate->transform().localPosition(), {6.25f, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Ways, AnimatorFreezeTest,
                         testing::Values(FreezeCase{"DisabledComponent", false}, FreezeCase{"InactiveObject", true}),
                         [](const testing::TestParamInfo<FreezeCase>& info) { return std::string(info.param.name); });

// The same half second of frames with a time scale of zero, with the position expected for each
// update mode.
struct TimeScaleCase {
    const char* name;
    platform::AnimatorUpdateMode mode;
    Vec3 positionAfterHalfASecond;
};

void PrintTo(const TimeScaleCase& c, std::ostream* os) { *os << c.name; }

class AnimatorTimeScaleTest : public AnimationTest, public testing::WithParamInterface<TimeScaleCase> {};

TEST_P(AnimatorTimeScaleTest, TimeScaleZeroFreezesOnlyScaledAnimators) {
    Animator* a = rig("animations/clips.json");
    a->updateMode = GetParam().mode;
    a->Play("Move");
    world->setTimeScale(0);
    // The scaled animator receives no time at all; the unscaled one receives 4 * 0.125 = 0.5 s and
    // moves to x = 5.
    frames(4, 0.125);
    EXPECT_TRUE(near(gate->transform().localPosition(), GetParam().positionAfterHalfASecond));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorTimeScaleTest,
    testing::Values(TimeScaleCase{"Scaled", platform::AnimatorUpdateMode::Normal, {0, 0, 0}},
                    TimeScaleCase{"Unscaled", platform::AnimatorUpdateMode::UnscaledTime, {5, 0, 0}}),
    [](const testing::TestParamInfo<TimeScaleCase>& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, AnAnimatorAddedLaterAndADestroyedOneDoNotDisturbTheOthers) {
    Animator* first = rig("animations/clips.json");
    first->Play("Move");
    // The next rig call points gate at the new tree, so the first object has to be remembered here
    // to be destroyed later.
    GameObject* firstGate = gate;
    frames(2, 0.125);
    Animator* second = rig("animations/clips.json");
    second->Play("Move");
    // Destroyed between frames while its animator is in the middle of a clip.
    world->destroy(firstGate);
    frames(2, 0.125);
    // The second gate has played two frames, 0.25 s. A frame skipped or doubled because the first
    // animator was removed would show as another x.
    EXPECT_TRUE(near(gate->transform().localPosition(), {2.5f, 0, 0}));
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(AnimatorTest, ChangingTheControllerStartsItAfresh) {
    Animator* a = rig("animations/gate.json");
    a->SetBool("Open", true);
    // Replaced while a parameter is set: the new controller starts in its own default state before
    // any frame has run, and the old parameters are gone with their values.
    a->controller = platform::loadAnimatorController(*files, "animations/clips.json");
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FALSE(a->hasParameter("Open"));
    a->controller = nullptr;
    // With no controller the state name is empty, and the frame that follows has to pass without
    // an error.
    EXPECT_EQ(a->currentStateName(), "");
    frames(1, 0.125);
    EXPECT_TRUE(errors.lines.empty());
}

}  // namespace
}  // namespace animtest

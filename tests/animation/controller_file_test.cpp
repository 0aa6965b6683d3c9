// Animator controller files: what a good file turns into, every kind of fault reported with its
// file and JSON path, and controllers as scene assets.

#include <gmock/gmock.h>

#include "animation_test_support.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"

namespace animtest {
namespace {

using platform::AnimatorControllerData;
using platform::AnimatorParameterType;
using platform::AnimatorTransition;
using platform::ConditionMode;

using AnimatorControllerFileTest = AnimationTest;

// Controller JSON is parsed into an AnimatorControllerData and compared with the known contents of
// gate.json and clips.json, then a table of faulty files goes through the same parser to pin the
// SceneError text. The last tests work one level up: a SceneManager loads scenes whose Animator
// components name controller files, so a parse error comes back with the scene's file and field in
// front. The expected values mirror test data on disk, so the two have to change together.
TEST_F(AnimatorControllerFileTest, AGoodFileHoldsParametersStatesAndTransitions) {
    const AnimatorControllerData d = platform::parseAnimatorController(*files, "animations/gate.json");
    // Size checks that guard an index are ASSERTs: they end the test before the lines below could
    // read past the vector.
    ASSERT_EQ(d.parameters.size(), 4u);
    EXPECT_EQ(d.parameters[1].name, "Level");
    EXPECT_EQ(d.parameters[1].type, AnimatorParameterType::Int);
    EXPECT_EQ(d.parameters[1].number, 2);
    EXPECT_EQ(d.parameters[3].type, AnimatorParameterType::Trigger);
    ASSERT_EQ(d.states.size(), 2u);
    // defaultState is an index into states, not a name, so it serves directly as a subscript.
    EXPECT_EQ(d.states[d.defaultState].name, "Closed");
    EXPECT_EQ(d.states[0].speed, 2);
    // clip is an index too, and -1 stands for no clip, so it must be tested before it is used as a
    // subscript.
    EXPECT_EQ(d.states[1].clip, -1) << "a state without a clip";
    ASSERT_EQ(d.transitions.size(), 3u);
    // A transition that can start anywhere has no source index; kAnyState takes its place in from.
    EXPECT_EQ(d.transitions[0].from, AnimatorTransition::kAnyState);
    EXPECT_EQ(d.transitions[0].conditions[0].mode, ConditionMode::Trigger);
    ASSERT_EQ(d.transitions[1].conditions.size(), 2u);
    EXPECT_EQ(d.transitions[1].conditions[1].mode, ConditionMode::Greater);
    EXPECT_EQ(d.transitions[1].conditions[1].threshold, 1);
    EXPECT_TRUE(d.transitions[2].hasExitTime);
    EXPECT_EQ(d.transitions[2].exitTime, 1.0f);
    ASSERT_EQ(d.clips.size(), 1u);
    EXPECT_EQ(d.clips[0].length, 2.0f) << "a clip lasts to its last key unless it says otherwise";
}

TEST_F(AnimatorControllerFileTest, EventsAreSortedByTimeAndKeepTheirArgumentTypes) {
    const AnimatorControllerData d = platform::parseAnimatorController(*files, "animations/clips.json");
    // The index from findClip is used unchecked, so clips.json has to hold a clip named Beeps.
    const platform::AnimationClip& beeps = d.clips[d.findClip("Beeps")];
    ASSERT_EQ(beeps.events.size(), 4u);
    EXPECT_EQ(beeps.events[0].op, "Ping");
    EXPECT_TRUE(beeps.events[0].arg.isNone());
    // An integer argument keeps the kind Int and is not widened to Float.
    EXPECT_EQ(beeps.events[1].arg.kind(), platform::Value::Kind::Int);
    EXPECT_EQ(beeps.events[2].arg.kind(), platform::Value::Kind::Float);
    EXPECT_EQ(beeps.events[3].arg, platform::Value("done"));
}

TEST_F(AnimatorControllerFileTest, LoadingKeepsOneControllerPerFile) {
    platform::AnimatorController* a = platform::loadAnimatorController(*files, "animations/gate.json");
    platform::AnimatorController* b = platform::loadAnimatorController(*files, "animations/gate.json");
    // These compare pointers: a second load of the same path hands back the same object, while
    // another path gets its own.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, platform::loadAnimatorController(*files, "animations/clips.json"));
}

// One faulty file under animations/bad and the error it must cause. The name ends up in the test's
// name, so it has to be unique in the table and made of letters, digits or underscores.
struct BadFile {
    const char* name;
    const char* file;
    const char* message;  // the whole message, or its start when it ends in "..."
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would be dumped as raw bytes.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.file; }

class AnimatorBadControllerTest : public AnimationTest, public testing::WithParamInterface<BadFile> {};

// The message stays empty when the parser accepts the file, and since the expected text is never
// empty, an accepted bad file fails the comparison. An exception of another type is not caught
// here and fails the test through GoogleTest.
TEST_P(AnimatorBadControllerTest, IsRejectedWithItsFileAndJsonPath) {
    const BadFile& b = GetParam();
    std::string message;
    try {
        platform::parseAnimatorController(*files, std::string("animations/bad/") + b.file);
    } catch (const platform::SceneError& e) {
        message = e.what();
    }
    // For the first row this gives "animations/bad/unknown_state.json: /transitions/0/to: no state
    // named 'Opne'".
    std::string expected = std::string("animations/bad/") + b.file + ": " + b.message;
    if (expected.ends_with("...")) {
        expected.resize(expected.size() - 3);
        EXPECT_THAT(message, testing::StartsWith(expected));
    } else {
        EXPECT_EQ(message, expected);
    }
}

// Paths count array items from zero, so /keys/1 is the second key, while an entry of a map appears
// under its own name, as in /clips/Open. The last two rows concern the file as a whole and
// therefore carry no path.
const BadFile kBadFiles[] = {
    {"UnknownState", "unknown_state.json", "/transitions/0/to: no state named 'Opne'"},
    {"UnknownDefaultState", "unknown_default.json", "/defaultState: no state named 'Shut'"},
    {"MissingClip", "missing_clip.json", "/states/0/clip: no clip named 'Nope'"},
    {"AbsoluteTrackPath", "absolute_track_path.json",
     "/clips/Open/tracks/0/path: bad track path '/Gate/Bar': it must be relative to the animator's object (no "
     "leading '/')"},
    {"EmptyTrackPathPart", "empty_track_segment.json",
     "/clips/Open/tracks/0/path: bad track path 'Bar//Light': it has an empty name between slashes"},
    {"VectorAsString", "vector_as_string.json", "/clips/Open/tracks/0/keys/1/value: expected [x, y, z], got a string"},
    {"ActiveAsNumber", "active_as_number.json", "/clips/Open/tracks/0/keys/0/value: expected true or false, got an integer"},
    {"UnknownProperty", "unknown_property.json",
     "/clips/Open/tracks/0/property: unknown property 'position' (localPosition, localRotation, localScale or active)"},
    {"KeysOutOfOrder", "keys_out_of_order.json", "/clips/Open/tracks/0/keys/1/time: keys must be in time order"},
    {"EventArgumentBool", "event_arg_bool.json",
     "/clips/Open/events/0/arg: an event's argument is an int, a number or a string, got a boolean"},
    {"DefaultOfAnotherType", "default_wrong_type.json", "/parameters/0/default: expected true or false, got an integer"},
    {"UnknownParameterType", "unknown_parameter_type.json",
     "/parameters/0/type: unknown parameter type 'string' (bool, int, float or trigger)"},
    {"NumericModeForBool", "mode_for_bool.json",
     "/transitions/0/conditions/0/mode: the bool parameter 'Go' takes the mode \"true\" or \"false\", not 'greater'"},
    {"FractionForInt", "int_threshold_fraction.json", "/transitions/0/conditions/0/value: expected an integer, got a number"},
    {"UnknownConditionParameter", "unknown_condition_parameter.json",
     "/transitions/0/conditions/0/parameter: no parameter named 'Stop'"},
    {"TransitionThatNeverFires", "transition_never_fires.json", "/transitions/0: a transition needs conditions or an exit time"},
    {"UnknownKey", "unknown_state_key.json", "/states/0/looping: unknown key 'looping'"},
    {"NoStates", "no_states.json", "/states: a controller needs at least one state"},
    {"DuplicateState", "duplicate_state.json", "/states/1/name: state 'A' is defined twice"},
    {"DuplicateClip", "duplicate_clip.json", "/clips/A: clip 'A' is defined twice"},
    {"BadSyntax", "syntax.json", "invalid JSON at line 2..."},
    {"MissingFile", "absent.json", "cannot read the file: there is no such file"},
};

// The first row becomes
// Faults/AnimatorBadControllerTest.IsRejectedWithItsFileAndJsonPath/UnknownState, which can be
// used as a filter.
INSTANTIATE_TEST_SUITE_P(Faults, AnimatorBadControllerTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- as scene assets

class AnimatorSceneTest : public AnimationTest {
protected:
    // The base set-up comes first because the manager is built on the fixture's world; the build
    // list is read next, before a test asks for a scene by name.
    void SetUp() override {
        AnimationTest::SetUp();
        scenes = std::make_unique<platform::SceneManager>(*world, CC_TEST_DATA_DIR);
        scenes->loadBuildList();
    }
    void TearDown() override {
        // The manager holds on to work done in the fixture's world, so it goes before the base
        // class takes its own objects down.
        scenes.reset();
        AnimationTest::TearDown();
    }
    std::unique_ptr<platform::SceneManager> scenes;
};

TEST_F(AnimatorSceneTest, ASceneAnimatorPlaysItsControllerAndBindingsReachItsOperations) {
    scenes->loadNow("Gate");
    GameObject* g = world->find("/Gate");
    ASSERT_NE(g, nullptr);
    Animator* a = g->getComponent<Animator>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->controller.get(), nullptr);
    EXPECT_EQ(a->controller->file(), "animations/gate.json");
    EXPECT_EQ(a->currentStateName(), "Closed");

    a->SetBool("Open", true);
    frames(4, 0.125);  // Opening swings the bar 80 degrees over 2 s of state time, at speed 2
    EXPECT_EQ(a->currentStateName(), "Opening");
    // 30 degrees is 0.75 s of an even 80-degree swing over 2 s: 0.75 / 2 * 80. That is three
    // frames of 0.125 s at speed 2, so one of the four frames run above does not advance the
    // swing.
    EXPECT_TRUE(near(world->find("/Gate/Bar")->transform().localRotation(), Quat::euler(0, 0, 30)));

    world->find("/Switch")->getComponent<Switch>()->onPress.invoke();  // SetTrigger("Slam")
    // The state is read after a frame has run, since the animator acts on the trigger when it
    // updates.
    frames(1, 0.125);
    EXPECT_EQ(a->currentStateName(), "Closed");
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(AnimatorSceneTest, ASceneWithABrokenControllerDoesNotLoad) {
    std::string message;
    try {
        scenes->loadNow("BadController");
    } catch (const platform::SceneError& e) {
        message = e.what();
    }
    // Each layer puts its own place in front of the message it passes on: first the scene file and
    // field, then the controller file and the path inside it.
    EXPECT_EQ(message,
              "scenes/bad_controller.json: /objects/0/components/0/fields/controller: "
              "animations/bad/unknown_state.json: /transitions/0/to: no state named 'Opne'");
}

}  // namespace
}  // namespace animtest

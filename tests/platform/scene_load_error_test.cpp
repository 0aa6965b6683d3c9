// Broken scene and prefab files: every fault is reported with the file and the JSON path where
// it is, and a failed load leaves the running scene exactly as it was.

#include <gmock/gmock.h>

#include "scene_test_support.h"
#include "platform/scene/build_list.h"
#include "platform/scene/content_files.h"

namespace scenetest {
namespace {

using testing::HasSubstr;

struct BadScene {
    const char* name;      // test name
    const char* scene;     // build-list name of the broken scene
    const char* message;   // "file: /json/path: what", as it must appear in the error
};

// GoogleTest finds this through the argument's namespace, so it must stay beside the struct.
// Without it a failing case would be shown as the raw bytes of three pointers.
void PrintTo(const BadScene& s, std::ostream* os) { *os << s.scene; }

// Indices in the paths count from 0, so /objects/1/components/1 is the second component of the
// second object. A fault inside an instanced prefab is reported against the prefab's own file. A
// fault in a prefab that a field refers to as a template gives the scene's file and path first,
// then the prefab's. A cycle is reported at the reference that closes it: ping is named from
// inside pong. The first column becomes part of a test name, so it must be unique and free of
// spaces and punctuation.
const BadScene kBadScenes[] = {
    {"UnknownComponentType", "bad/unknown_type",
     "scenes/bad/unknown_type.json: /objects/1/components/1/type: unknown component type 'Forklift'"},
    {"TransformAsComponent", "bad/transform_component",
     "scenes/bad/transform_component.json: /objects/0/components/0/type: every object has a Transform"},
    {"UnknownField", "bad/unknown_field",
     "scenes/bad/unknown_field.json: /objects/0/children/0/components/0/fields/sped: TestProbe has no field 'sped'"},
    {"StringForIntField", "bad/string_for_int",
     "scenes/bad/string_for_int.json: /objects/0/components/0/fields/count: expected an integer, got a string"},
    {"FloatForIntField", "bad/float_for_int",
     "scenes/bad/float_for_int.json: /objects/0/components/1/fields/count: expected an integer, got a number"},
    {"IntegerOutOfRange", "bad/int_range",
     "scenes/bad/int_range.json: /objects/0/components/0/fields/numbers/1: integer 3000000000 is out of range"},
    {"VectorTooShort", "bad/short_vector",
     "scenes/bad/short_vector.json: /objects/0/components/0/fields/v3: expected [x, y, z], got an array"},
    {"VectorTooLongInList", "bad/long_vector_in_list",
     "scenes/bad/long_vector_in_list.json: /objects/0/components/0/fields/points/1: expected [x, y, z]"},
    {"RotationNotNumbers", "bad/wrong_rotation",
     "scenes/bad/wrong_rotation.json: /objects/0/transform/rotation: expected [x, y, z], got a string"},
    {"UnknownEnumName", "bad/unknown_enum",
     "scenes/bad/unknown_enum.json: /objects/0/components/0/fields/mood: unknown TestMood value 'Furious' "
     "(one of Calm, Angry, Sleepy)"},
    {"UnknownRecordField", "bad/bad_record_field",
     "scenes/bad/bad_record_field.json: /objects/0/components/0/fields/cargo/barrels: TestCargo has no field 'barrels'"},
    {"DanglingId", "bad/dangling_id",
     "scenes/bad/dangling_id.json: /objects/1/components/0/fields/target: no object with id 'ghost'"},
    {"PathToMissingChild", "bad/missing_child",
     "scenes/bad/missing_child.json: /objects/1/components/0/fields/anchor: 'Truck' has no child 'Trailer'"},
    {"PathToMissingRoot", "bad/missing_root",
     "scenes/bad/missing_root.json: /objects/1/components/0/fields/group/1: no root object named 'Lorry'"},
    {"ObjectWithoutTheComponent", "bad/missing_component",
     "scenes/bad/missing_component.json: /objects/1/components/0/fields/peer: 'Plain' has no TestProbe component"},
    {"ComponentSuffixOfWrongType", "bad/wrong_component_suffix",
     "scenes/bad/wrong_component_suffix.json: /objects/1/components/0/fields/peer: '#plain:TestMarker' is not a TestProbe"},
    {"TextThatIsNoReference", "bad/not_a_reference",
     "scenes/bad/not_a_reference.json: /objects/0/components/0/fields/target: 'Truck' is not a reference"},
    {"TemplateWithoutTheComponent", "bad/template_without_component",
     "scenes/bad/template_without_component.json: /objects/0/components/0/fields/marker: "
     "prefab 'prefabs/crate.json' has no TestMarker at its root"},
    {"ComponentIndexPastTheEnd", "bad/component_index",
     "scenes/bad/component_index.json: /objects/1/components/0/fields/marker: 'Twins' has no TestMarker[2] component"},
    {"BindingTargetLacksOperation", "bad/binding_unknown_op",
     "scenes/bad/binding_unknown_op.json: /objects/0/components/0/fields/onPress/1/op: TestProbe has no operation 'SetActive'"},
    {"BindingArgOfWrongType", "bad/binding_arg_type",
     "scenes/bad/binding_arg_type.json: /objects/0/components/0/fields/onPress/0/arg: expected an integer, got a string"},
    {"BindingArgForOperationWithoutParameters", "bad/binding_arity",
     "scenes/bad/binding_arity.json: /objects/0/components/0/fields/onPress/0/op: TestProbe.Ping does not take 1 argument"},
    {"BindingDynamicFlagNotBoolean", "bad/binding_dynamic_flag",
     "scenes/bad/binding_dynamic_flag.json: /objects/0/components/0/fields/onPress/0/dynamic: expected true or false"},
    {"DuplicateId", "bad/duplicate_id",
     "scenes/bad/duplicate_id.json: /objects/1/children/0/id: id 'twin' is used twice"},
    {"BadJsonSyntax", "bad/bad_syntax", "scenes/bad/bad_syntax.json: invalid JSON at line 4, column 18"},
    {"PrefabIncludesItself", "bad/self_prefab",
     "prefabs/bad/ouroboros.json: /children/0/prefab: prefab 'prefabs/bad/ouroboros.json' contains itself"},
    {"PrefabsIncludeEachOther", "bad/cycle_prefab",
     "prefabs/bad/pong.json: /children/1/prefab: prefab 'prefabs/bad/ping.json' contains itself"},
    {"PrefabTemplateRefersToItself", "bad/self_template",
     "scenes/bad/self_template.json: /objects/0/components/0/fields/target: prefabs/bad/narcissus.json: "
     "/children/0/components/0/fields/target: prefab 'prefabs/bad/narcissus.json' refers to itself"},
    {"PrefabPathLeavesContent", "bad/escape_prefab",
     "scenes/bad/escape_prefab.json: /objects/0/prefab: '../data/prefabs/crate.json' leaves the content folder"},
    {"TemplatePathLeavesContent", "bad/escape_template",
     "scenes/bad/escape_template.json: /objects/0/components/0/fields/target: "
     "'prefabs/../../data/prefabs/crate.json' leaves the content folder"},
    {"AbsolutePrefabPath", "bad/absolute_prefab",
     "scenes/bad/absolute_prefab.json: /objects/0/prefab: '/etc/hostname' is not a path inside the content folder"},
    {"MissingPrefabFile", "bad/missing_prefab",
     "scenes/bad/missing_prefab.json: /objects/0/prefab: prefabs/nowhere.json: cannot read the file"},
    {"FaultInsideInstancedPrefab", "bad/error_in_prefab",
     "prefabs/bad/broken_field.json: /children/0/components/0/fields/count: expected an integer, got a string"},
    {"FaultInsideTemplatePrefab", "bad/error_in_template",
     "scenes/bad/error_in_template.json: /objects/0/components/0/fields/target: prefabs/bad/broken_field.json: "
     "/children/0/components/0/fields/count: expected an integer, got a string"},
    {"OverrideOfMissingChild", "bad/override_missing_child",
     "scenes/bad/override_missing_child.json: /objects/0/overrides/Wheel: the prefab has no child 'Wheel'"},
    {"OverrideOfUnknownField", "bad/override_unknown_field",
     "scenes/bad/override_unknown_field.json: /objects/0/overrides/Lid/components/TestProbe/fields/colour: "
     "TestProbe has no field 'colour'"},
    {"OverrideOfMissingComponent", "bad/override_missing_component",
     "scenes/bad/override_missing_component.json: /objects/0/overrides/Lid/components/TestMarker: "
     "'Lid' has no TestMarker component"},
    {"UnknownSceneKey", "bad/unknown_scene_key", "scenes/bad/unknown_scene_key.json: /lights: unknown key 'lights'"},
    {"UnknownObjectKey", "bad/unknown_object_key",
     "scenes/bad/unknown_object_key.json: /objects/0/colour: unknown key 'colour'"},
    {"UnknownInstanceKey", "bad/unknown_instance_key",
     "scenes/bad/unknown_instance_key.json: /objects/0/override: unknown key 'override'"},
    {"UnknownComponentKey", "bad/unknown_component_key",
     "scenes/bad/unknown_component_key.json: /objects/0/children/0/components/0/feilds: unknown key 'feilds'"},
    {"UnknownTransformKey", "bad/unknown_transform_key",
     "scenes/bad/unknown_transform_key.json: /objects/0/transform/positon: unknown key 'positon'"},
    {"LayerOutOfRange", "bad/layer_range",
     "scenes/bad/layer_range.json: /objects/1/layer: expected a layer number from 0 to 31"},
};

// SceneTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class SceneLoadErrorTest : public SceneTest, public testing::WithParamInterface<BadScene> {
protected:
    // The order matters. The frame lets Base finish its own start-up, the snapshots are taken once
    // the scene has settled, and the journal is cleared last, so a lifecycle hook found later can
    // only stem from the failed load.
    void SetUp() override {
        SceneTest::SetUp();
        scenes->loadNow("Base");
        frame();
        depot = probe("/Depot");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // a null depot.
        ASSERT_NE(depot.get(), nullptr);
        depot->count = 42;  // state the running scene gained after loading
        roots = world->sceneRoots();
        objectCount = world->objectCount();
        journal().clear();
    }

    // The scene from before the failed load, with its objects, their state and nothing more.
    void expectBaseUnharmed() {
        EXPECT_EQ(scenes->activeSceneName(), "Base");
        EXPECT_EQ(scenes->activeSceneIndex(), 0);
        // Compares addresses and their order, not names: a Base that had been torn down and loaded
        // again would look alike but fail here.
        EXPECT_EQ(world->sceneRoots(), roots);
        // The count catches leftovers that never became roots and that the comparison above would
        // miss.
        EXPECT_EQ(world->objectCount(), objectCount) << "a failed load left objects behind";
        // ASSERT returns from this helper only, not from the test that called it; it guards the
        // uses of depot below.
        ASSERT_NE(depot.get(), nullptr);
        EXPECT_EQ(depot->count, 42);
        ASSERT_NE(probe("/Depot/Gate"), nullptr);
        // References between the old objects must still lead to the same objects.
        EXPECT_EQ(probe("/Depot/Gate")->target.get(), &depot->gameObject());
        // Frames may have run since SetUp, as in the async test, so the two per-frame hooks are
        // allowed. An awake, onEnable, onDisable or onDestroy entry fails.
        for (const std::string& entry : journal())
            EXPECT_THAT(entry, testing::AnyOf(testing::EndsWith(".update"), testing::EndsWith(".lateUpdate")))
                << "a failed load ran lifecycle hooks";
    }

    // depot is a Ref so that it reads null if the object is destroyed. The pointers in roots are
    // only compared and must not be dereferenced after a load.
    Ref<Probe> depot;
    std::vector<GameObject*> roots;
    size_t objectCount = 0;
};

TEST_P(SceneLoadErrorTest, LoadNowThrowsWithFileAndPathAndKeepsTheScene) {
    // The message is matched as a part of the whole error, so text around it may differ.
    EXPECT_THAT(loadError(GetParam().scene), HasSubstr(GetParam().message));
    expectBaseUnharmed();
    frame();  // the old scene still runs
    // The journal was cleared in SetUp and this is the first frame since, so exactly one update is
    // expected; a second would mean that the failed load ran a frame of its own.
    EXPECT_EQ(countOf("depot.update"), 1u);
}

TEST_P(SceneLoadErrorTest, LoadSceneAndAsyncLoadLogTheErrorAndKeepTheScene) {
    // Unlike loadNow, this call does not throw: it returns false and the report goes to the log.
    EXPECT_FALSE(scenes->loadScene(GetParam().scene));
    EXPECT_TRUE(errors.contains(GetParam().message)) << testing::PrintToString(errors.lines);
    expectBaseUnharmed();

    // Without this, the line logged by loadScene would satisfy the check on the async load.
    errors.lines.clear();
    scenes->setDeterministic(true);
    auto load = scenes->loadSceneAsync(GetParam().scene);
    // The bound turns a load that never ends into a failed assertion instead of a hang. In
    // deterministic mode a working scene takes four frames (see the progress test in
    // scene_manager_test.cpp), so eight leaves room.
    for (int k = 0; k < 8 && !load->isDone(); ++k) frame();
    ASSERT_TRUE(load->isDone());
    // The async load reports twice, on its handle and in the log, and both must name the file and
    // path.
    EXPECT_THAT(load->error(), HasSubstr(GetParam().message));
    EXPECT_TRUE(errors.contains(GetParam().message));
    expectBaseUnharmed();
}

// Names each case after its table row, giving for instance
// SceneBroken/SceneLoadErrorTest.<test>/UnknownField. Without the generator the cases would be
// numbered, and inserting a row would shift the numbers after it.
INSTANTIATE_TEST_SUITE_P(SceneBroken, SceneLoadErrorTest, testing::ValuesIn(kBadScenes),
                         [](const testing::TestParamInfo<BadScene>& info) { return std::string(info.param.name); });

// A scene requested from inside a frame fails at the end of that frame, with the same report.
TEST_F(SceneTest, BrokenSceneRequestedInsideAFrameLeavesTheSceneRunning) {
    scenes->loadNow("Base");
    // The probe asks for this scene from its own update, so the request arrives while the frame is
    // running.
    probe("/Yard")->loadOnUpdate = "bad/dangling_id";
    const auto roots = world->sceneRoots();
    frame();
    // Proves that the request was really made; otherwise an untouched scene would prove nothing.
    EXPECT_EQ(countOf("yard.requested"), 1u);
    EXPECT_TRUE(errors.contains("scenes/bad/dangling_id.json: /objects/1/components/0/fields/target: no object with id 'ghost'"));
    EXPECT_EQ(scenes->activeSceneName(), "Base");
    EXPECT_EQ(world->sceneRoots(), roots);
    EXPECT_EQ(countOf("yard.onDestroy"), 0u);
}

// The build list names its own faults the same way; a scene file outside the content folder is
// refused when the list is read, not when the scene is loaded.
struct BadBuildList {
    const char* name;
    // The path is relative to the content folder and opens the expected message, since the report
    // starts with the file at fault.
    const char* file;
    const char* message;
};

void PrintTo(const BadBuildList& b, std::ostream* os) { *os << b.file; }

// In the first row, scenes/../../outside.json enters scenes, returns to the content folder with
// the first .. and leaves it with the second. A repeated name is reported at the later entry, here
// /scenes/1, because the first one was still valid when it was read.
const BadBuildList kBadBuildLists[] = {
    {"SceneFileLeavesContent", "buildlists/escape.json",
     "buildlists/escape.json: /scenes/1/file: 'scenes/../../outside.json' leaves the content folder"},
    {"SceneListedTwice", "buildlists/twice.json", "buildlists/twice.json: /scenes/1/name: scene 'Base' is listed twice"},
    {"SceneWithoutName", "buildlists/nameless.json", "buildlists/nameless.json: /scenes/0/name: expected the scene's name"},
    {"NoScenes", "buildlists/empty.json", "buildlists/empty.json: /scenes: the build lists no scene"},
    {"MissingFile", "buildlists/none.json", "buildlists/none.json: cannot read the file"},
};

// A build list is read through ContentFiles alone, so no world or scene manager is set up.
class BuildListErrorTest : public testing::TestWithParam<BadBuildList> {};

TEST_P(BuildListErrorTest, NamesFileAndPath) {
    platform::ContentFiles files(CC_TEST_DATA_DIR);
    // The catch is there to look at the message. An exception of another type is not caught here
    // and fails the test.
    try {
        platform::BuildList::load(files, GetParam().file);
        ADD_FAILURE() << "the build list was accepted";
    } catch (const platform::SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(SceneBuildList, BuildListErrorTest, testing::ValuesIn(kBadBuildLists),
                         [](const testing::TestParamInfo<BadBuildList>& info) { return std::string(info.param.name); });

TEST(SceneContentFiles, RefusesPathsOutsideTheFolder) {
    platform::ContentFiles files(CC_TEST_DATA_DIR);
    // An absolute path is refused, and so is one that climbs above the folder, even if its later
    // parts would lead back inside.
    for (const char* path : {"/etc/passwd", "../data/build.json", "scenes/../../data/build.json", ""})
        EXPECT_THROW(files.json(path), platform::SceneError) << path;
    // The rule is about where a path leads, not about dots in it: a . segment stays in the folder
    // and is accepted.
    EXPECT_NO_THROW(files.json("scenes/./base.json"));
}

}  // namespace
}  // namespace scenetest

// Scenario paths and values against the Garage test scene (tests/app/data/content).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scenario/paths.h"
#include "app/scenario/text_cursor.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/world_fixture.h"

namespace scenariotest {
// Resolves textual paths such as Probe.offset.y against a loaded scene and checks what they read,
// what they write and how they fail. The fixture sets up the types first, then loads the Garage
// scene into the world and builds scenario::Paths on that world. Resolving gives a Place holding a
// value and, where writing is possible, a writer. Reads are compared as printed text, while the
// results of writes are fetched through the type registry, so that a mistake in path handling
// cannot hide itself. Failures are turned into text by errorOf and searched for the expected
// wording.
void ensureTypes();  // scenario_types_test.cpp
}

namespace {

using platform::Value;

// GoogleTest builds a new fixture for each test and runs SetUp again, so the scene is loaded
// afresh and a test may write to its objects or clear it. Within one test the rows of a table
// share the scene.
class PathsTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        scenariotest::ensureTypes();
        // The folder is joined to "/content" by the compiler, which works only while
        // CC_TEST_DATA_DIR is defined as a string literal.
        scenes = std::make_unique<platform::SceneManager>(*world, CC_TEST_DATA_DIR "/content");
        scenes->loadBuildList();
        scenes->loadNow("Garage");
        paths = std::make_unique<scenario::Paths>(*world);
    }

    // Compares by printed form, in which strings keep their quotes. A text field holding 3 would
    // read as "3" with quotes and so differ from the number 3.
    std::string read(const std::string& path) const {
        return paths->resolve(path).value.toString();
    }

    // The message of the ScriptError `f` throws; any other outcome is reported as such.
    static std::string errorOf(const std::function<void()>& f) {
        // The ScriptError handler stands first so that the wider one sees only other exceptions.
        // The closing "(no error)" is part of the contract: tests compare with it to require
        // success, and in tests that expect a failure it lacks the wanted fragment and so fails
        // them.
        try {
            f();
        } catch (const scenario::ScriptError& e) {
            return e.what();
        } catch (const std::exception& e) {
            return std::string("not a ScriptError: ") + e.what();
        }
        return "(no error)";
    }

    // A field read straight through the registry, not through a path.
    static Value fieldOf(const platform::Object* o, const std::string& name) {
        const platform::TypeInfo* type = platform::registry().find(typeid(*o));
        // A component's own type information replaces what the lookup by C++ type found. Other
        // objects keep the registry's answer. If no type or no field turns up, the exception below
        // names the field.
        if (auto* c = dynamic_cast<const platform::Component*>(o)) type = c->typeInfo();
        const platform::FieldInfo* f = type ? type->findField(name) : nullptr;
        if (!f) throw std::logic_error("no field " + name);
        return f->get(o);
    }
    static Value staticField(const std::string& type, const std::string& name) {
        // A static field belongs to no object, hence the null owner. Both lookups are dereferenced
        // unchecked, so callers must pass a registered type and an existing field.
        return platform::registry().find(type)->findField(name)->get(nullptr);
    }
    platform::Component* component(const std::string& object, const std::string& type,
                                   int nth = 0) const {
        platform::GameObject* o = world->find(object);
        const platform::TypeInfo* t = platform::registry().find(type);
        // Counts down only on a match, because nth-- is evaluated last in the condition. With nth
        // 1 the first matching component lowers it to 0 and the second is returned; components of
        // other types do not count. isA also accepts types derived from the one asked for.
        for (const auto& c : o->components())
            if (c->typeInfo() && c->typeInfo()->isA(*t) && nth-- == 0) return c.get();
        throw std::logic_error(object + " has no " + type);
    }

    std::unique_ptr<platform::SceneManager> scenes;
    // Declared after scenes and therefore destroyed before it.
    std::unique_ptr<scenario::Paths> paths;
};

TEST_F(PathsTest, ReadsWhatTheSceneHolds) {
    struct Case {
        const char* path;
        const char* value;
    };
    // Both ways of counting start at zero, but over different sets: Probe#1 is the second Probe of
    // the scene, /Truck:Probe[1] the second on that object, and here both reach the one with count
    // 4. Probe#2 is the Trailer's, with count 7. Colour letters and axis letters name the same
    // slots, so tint.g equals tint.y. Gravity prints as 9.81000042 because that is the nearest
    // float to 9.81.
    const Case cases[] = {
        // the first live component of a type, and the K-th in scene order (inactive objects count)
        {"Probe.count", "3"},
        {"Probe#1.count", "4"},
        {"Probe#2.count", "7"},
        {"Probe#3.count", "99"},
        {"Probe.speed", "1.5"},
        {"Probe.flag", "true"},
        {"Probe.text", "\"rig\""},
        {"Label.text", "\"Cab 1\""},
        // vectors and their components
        {"Probe.offset", "(1.0, 2.0, 3.0)"},
        {"Probe.offset.y", "2.0"},
        {"Probe.size.y", "5.0"},
        {"Probe.tint.g", "0.25"},
        {"Probe.tint.y", "0.25"},
        {"Probe.turn.w", "1.0"},
        // lists and records
        {"Probe.numbers", "[10, 20, 30]"},
        {"Probe.numbers[0]", "10"},
        {"Probe.numbers[2]", "30"},
        {"Probe.points[1].y", "2.0"},
        {"Probe.gearing.ratio", "3.5"},
        {"Probe.stages[0].gears", "2"},
        // through object references
        {"Probe.buddy", "/Trailer"},
        {"Probe.buddy.name", "\"Trailer\""},
        {"Probe.buddy.transform.position.z", "-6.0"},
        {"Probe.partner", "/Trailer:Probe"},
        {"Probe.partner.count", "7"},
        {"Probe.buddy:Probe.text", "\"trailer\""},
        {"Probe.gameObject.name", "\"Truck\""},
        {"Probe#1.partner", "null"},
        // object paths
        {"/Truck", "/Truck"},
        {"/Truck.transform.childCount", "2"},
        {"/Truck:Probe[1].count", "4"},
        {"/Truck:Probe[1].text", "\"second\""},
        {"/Truck/Cab:Label.text", "\"Cab 1\""},
        {"/Truck/Lights/Beam.active", "true"},
        {"/Truck/Lights/Beam.activeInHierarchy", "false"},
        {"/Sign:Label.text", "\"Welcome, \\\"driver\\\"\""},
        // static fields
        {"Tuning.gravity", "9.81000042"},
        {"Tuning.laps[1]", "55"},
        {"Tuning.wind.x", "1.0"},
        {"Tuning.title", "\"Crude\""},
        {"Probe.limit", "7"},
    };
    for (const Case& c : cases) {
        std::string got;
        // Reading inside errorOf turns an exception into a failure of this row with its path in
        // the message, and the remaining rows still run.
        const std::string error = errorOf([&] { got = read(c.path); });
        EXPECT_EQ(error, "(no error)") << c.path;
        EXPECT_EQ(got, c.value) << c.path;
    }
}

TEST_F(PathsTest, BadPathsSayWhatIsWrong) {
    struct Case {
        const char* path;
        const char* message;
    };
    // Covers syntax errors, unknown names, indexes out of range and steps that the value at hand
    // does not allow. The list has three entries, so index 3 is the first one too far, and a
    // negative index does not count from the end. A bare type name is refused when the type is no
    // component.
    const Case cases[] = {
        {"", "empty path"},
        {"Nope.count", "unknown type 'Nope'"},
        {"Probe.nope", "Probe has no field 'nope'"},
        {"Probe.numbers[3]", "index 3 is outside the list of 3"},
        {"Probe.numbers[-1]", "index -1 is outside the list of 3"},
        {"Probe.numbers[x]", "expected a number"},
        {"Probe.numbers[-]", "expected a number"},
        {"Probe.numbers[99999999999]", "the number 99999999999 is too large"},
        {"Probe.numbers[1", "expected ']'"},
        {"Probe.count[0]", "[0] needs a list, got 3"},
        {"Probe.offset.w", "a vector3 has no 'w'"},
        {"Probe.size.z", "a vector2 has no 'z'"},
        {"Probe.offset.r", "a vector3 has no 'r'"},
        {"Probe.count.x", "int value has no field 'x'"},
        {"Probe#9.count", "there is no live Probe #9"},
        {"Probe#.count", "expected a number"},
        {"Probe#x.count", "expected a number"},
        {"/Nowhere.name", "no object at '/Nowhere'"},
        {"/Truck:Nope", "unknown type 'Nope'"},
        {"/Truck:Label", "'/Truck' has no Label component"},
        {"/Truck:Probe[2]", "'/Truck' has no Probe[2] component"},
        {"/Truck:Probe[x]", "expected a number"},
        {"Probe.count:Probe", "':Probe' needs an object, got 3"},
        {"Probe#1.partner.count", "cannot read 'count' of null"},
        {"Probe.gearing.top", "the record has no field 'top'"},
        {"Probe.text!", "unexpected '!'"},
        {"Probe..count", "expected a name"},
        {"Tuning.nope", "Tuning has no static field 'nope'"},
        {"Tuning", "Tuning is not a component type"},
    };
    for (const Case& c : cases) {
        // Only resolves and never writes, so these errors have to come up while the path is being
        // followed.
        const std::string error = errorOf([&] { paths->resolve(c.path); });
        EXPECT_NE(error.find(c.message), std::string::npos) << c.path << " -> " << error;
    }
}

TEST_F(PathsTest, StaticFieldsNeedNoLiveComponent) {
    // Removes every live Probe, after which an instance field can no longer be reached while the
    // static ones still can.
    world->clearScene();
    EXPECT_EQ(errorOf([&] { paths->resolve("Probe.count"); }), "there is no live Probe");

    EXPECT_EQ(read("Probe.limit"), "7");
    paths->resolve("Probe.limit").write(Value(9));
    EXPECT_EQ(staticField("Probe", "limit").toString(), "9");

    EXPECT_EQ(read("Tuning.lives"), "3");
    paths->resolve("Tuning.lives").write(Value(5));
    // Writes one part of a static vector. The whole is checked below, where (1.0, 2.0, 0.0) shows
    // that x and z kept their values; laps[0] is tested the same way.
    paths->resolve("Tuning.wind.y").write(Value(2));
    paths->resolve("Tuning.laps[0]").write(Value(58));
    paths->resolve("Tuning.title").write(Value("Courier"));
    EXPECT_EQ(staticField("Tuning", "lives").toString(), "5");
    EXPECT_EQ(staticField("Tuning", "wind").toString(), "(1.0, 2.0, 0.0)");
    EXPECT_EQ(staticField("Tuning", "laps").toString(), "[58, 55]");
    EXPECT_EQ(staticField("Tuning", "title").toString(), "\"Courier\"");
}

TEST_F(PathsTest, NestedWritesReachTheOwningComponent) {
    struct Case {
        const char* path;
        Value value;
        // Object, type, nth and field say where the new value must arrive, which need not be where
        // the path begins: Probe.partner.count starts at the Truck and changes the Trailer.
        const char* object;
        const char* type;
        int nth;
        const char* field;
        // The complete field after the write, not just the part written. Setting offset.y to 7 in
        // (1.0, 2.0, 3.0) must give (1.0, 7.0, 3.0), so a write that loses the neighbours fails.
        const char* after;
    };
    // The rows run one after another on the same scene and see each other's writes. Each targets a
    // field of its own; a row that reuses one has to expect the value left by the earlier row.
    const Case cases[] = {
        {"Probe.offset.y", Value(7), "/Truck", "Probe", 0, "offset", "(1.0, 7.0, 3.0)"},
        {"Probe.size.x", Value(1.5f), "/Truck", "Probe", 0, "size", "(1.5, 5.0)"},
        {"Probe.tint.a", Value(0.5f), "/Truck", "Probe", 0, "tint", "(0.5, 0.25, 1.0, 0.5)"},
        {"Probe.numbers[1]", Value(25), "/Truck", "Probe", 0, "numbers", "[10, 25, 30]"},
        {"Probe.points[1].z", Value(4), "/Truck", "Probe", 0, "points",
         "[(1.0, 0.0, 0.0), (0.0, 2.0, 4.0)]"},
        {"Probe.gearing.gears", Value(8), "/Truck", "Probe", 0, "gearing",
         "{ratio: 3.5, gears: 8}"},
        {"Probe.stages[0].ratio", Value(2.5f), "/Truck", "Probe", 0, "stages",
         "[{ratio: 2.5, gears: 2}]"},
        {"Probe.partner.count", Value(11), "/Trailer", "Probe", 0, "count", "11"},
        {"Probe.buddy:Probe.speed", Value(0.25f), "/Trailer", "Probe", 0, "speed", "0.25"},
        {"Probe.buddy.transform.position.x", Value(3), "/Trailer", "Transform", 0, "position",
         "(3.0, 0.0, -6.0)"},
        {"/Truck:Probe[1].text", Value("changed"), "/Truck", "Probe", 1, "text", "\"changed\""},
        {"Probe#2.flag", Value(true), "/Trailer", "Probe", 0, "flag", "true"},
    };
    for (const Case& c : cases) {
        const scenario::Place place = paths->resolve(c.path);
        // A place without a writer must not be called, so the test stops here instead of going on
        // to the write.
        ASSERT_TRUE(place.write) << c.path;
        const std::string error = errorOf([&] { place.write(c.value); });
        EXPECT_EQ(error, "(no error)") << c.path;
        EXPECT_EQ(fieldOf(component(c.object, c.type, c.nth), c.field).toString(), c.after)
            << c.path;
    }
}

TEST_F(PathsTest, ReadOnlyPlacesHaveNoWriter) {
    // Objects and components themselves, and values such as activeInHierarchy or forward, can be
    // read but not assigned. The last row shows that a part of a read-only value is read-only too.
    const char* readOnly[] = {
        "/Truck",
        "/Truck:Probe",
        "Probe.gameObject",
        "/Truck.activeInHierarchy",
        "/Truck.transform.forward",
        "/Truck.transform.forward.x",
    };
    for (const char* path : readOnly) EXPECT_FALSE(paths->resolve(path).write) << path;
}

TEST_F(PathsTest, WritesOfTheWrongKindSayWhy) {
    struct Case {
        const char* path;
        Value value;
        const char* message;
    };
    // No conversion is made from 1 to true or from text to a number. For a list element the
    // message names the field and then the index, as in "numbers: [1]: expected int".
    const Case cases[] = {
        {"Probe.count", Value("many"), "count: expected int, got string \"many\""},
        {"Probe.flag", Value(1), "flag: expected bool"},
        {"Probe.numbers[1]", Value("x"), "numbers: [1]: expected int"},
        {"Probe.offset.x", Value("x"), "expected a number"},
        {"Probe.partner", Value(static_cast<platform::Object*>(world->find("/Truck/Cab"))),
         "is not or has no Probe"},
    };
    for (const Case& c : cases) {
        const std::string error = errorOf([&] { paths->resolve(c.path).write(c.value); });
        EXPECT_NE(error.find(c.message), std::string::npos) << c.path << " -> " << error;
    }
    // The refused write to numbers[1] must leave the list as it was, with no element half changed.
    EXPECT_EQ(fieldOf(component("/Truck", "Probe"), "numbers").toString(), "[10, 20, 30]");
}

TEST_F(PathsTest, ParsesLiteralsAndPathsAsValues) {
    struct Case {
        const char* text;
        // Checked apart from the text because the text alone can be ambiguous to a reader: a dot
        // or an exponent makes a Float, so 1e2 is the Float 100.0, while +2 is an Int printed as
        // 2.
        Value::Kind kind;
        const char* value;
    };
    // Whatever is not a literal is resolved as a path and yields the value found there, so
    // Probe.count gives the Int 3 and Probe#2 the component itself.
    const Case cases[] = {
        {"3", Value::Kind::Int, "3"},
        {"-12", Value::Kind::Int, "-12"},
        {"+2", Value::Kind::Int, "2"},
        {"-1.5", Value::Kind::Float, "-1.5"},
        {".5", Value::Kind::Float, "0.5"},
        {"1e2", Value::Kind::Float, "100.0"},
        {"true", Value::Kind::Bool, "true"},
        {"false", Value::Kind::Bool, "false"},
        {"null", Value::Kind::None, "none"},
        {"\"say \\\"hi\\\"\\n\"", Value::Kind::String, "\"say \\\"hi\\\"\\n\""},
        {"\"\"", Value::Kind::String, "\"\""},
        {"(1, 2)", Value::Kind::Vec2, "(1.0, 2.0)"},
        {"( -1 , 0.5 , 2 )", Value::Kind::Vec3, "(-1.0, 0.5, 2.0)"},
        {"(1,2,3,4)", Value::Kind::Vec4, "(1.0, 2.0, 3.0, 4.0)"},
        {"  7  ", Value::Kind::Int, "7"},
        {"Probe.count", Value::Kind::Int, "3"},
        {"/Truck/Cab:Label.text", Value::Kind::String, "\"Cab 1\""},
        {"Probe#2", Value::Kind::Object, "/Trailer:Probe"},
    };
    for (const Case& c : cases) {
        Value v;
        const std::string error = errorOf([&] { v = paths->parseValue(c.text); });
        EXPECT_EQ(error, "(no error)") << c.text;
        EXPECT_EQ(v.kind(), c.kind) << c.text;
        EXPECT_EQ(v.toString(), c.value) << c.text;
    }
}

TEST_F(PathsTest, BadValuesSayWhy) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A word that is no literal falls through to path handling, which is why "nothing" is reported
    // as an unknown type. 99999999999 does not fit an int and is refused instead of becoming a
    // Float.
    const Case cases[] = {
        {"", "expected a value"},
        {"\"open", "not closed"},
        {"\"a\" b", "unexpected text after the quoted value"},
        {"(1)", "a vector has 2 to 4 numbers"},
        {"(1, 2, 3, 4, 5)", "a vector has 2 to 4 numbers"},
        {"(1, \"a\")", "a vector holds numbers"},
        {"(1, 2", "'(' is not closed"},
        {"(1, 2) x", "unexpected text after the vector"},
        {"12abc", "'12abc' is not a number"},
        {"99999999999", "'99999999999' is not a number"},
        {"1.5.5", "'1.5.5' is not a number"},
        {"nothing", "unknown type 'nothing'"},
    };
    for (const Case& c : cases) {
        const std::string error = errorOf([&] { paths->parseValue(c.text); });
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
    }
}

TEST_F(PathsTest, SplitsArgumentListsOutsideQuotesAndBrackets) {
    // A blank list means no arguments, whereas parseValue refuses an empty text.
    EXPECT_TRUE(paths->parseList("").empty());
    EXPECT_TRUE(paths->parseList("   ").empty());
    // The raw string needs its x delimiter because the text itself contains a bracket followed by
    // a quote, which would otherwise end it. Of all the commas only four separate arguments; those
    // inside quotes or brackets do not.
    const std::vector<Value> args =
        paths->parseList(R"x(1, "a, (b)", (1, 2), Probe.numbers[1], "q\"uote")x");
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0].toString(), "1");
    EXPECT_EQ(args[1].toString(), "\"a, (b)\"");
    EXPECT_EQ(args[2].toString(), "(1.0, 2.0)");
    // Arguments are evaluated while the list is parsed: Probe.numbers[1] arrives as its value 20,
    // not as a path.
    EXPECT_EQ(args[3].toString(), "20");
    EXPECT_EQ(args[4].asString(), "q\"uote");
    // Once there is a comma, a value is required on both sides of it, so neither a trailing nor a
    // leading comma is ignored.
    EXPECT_NE(errorOf([&] { paths->parseList("1,"); }).find("expected a value"), std::string::npos);
    EXPECT_NE(errorOf([&] { paths->parseList(", 1"); }).find("expected a value"),
              std::string::npos);
}

}  // namespace

// The content check's drive along a level and its look at the ground, on a small content folder
// the test writes: a 64 m terrain, one level whose route runs north from a start marker through
// a checkpoint to its finish, and a complete vehicle template. Each case puts one fault in and
// must get exactly the problem that names it; the folder without a fault has none.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/game/game_types.h"
#include "tools/content_check/content_checker.h"

namespace {

namespace fs = std::filesystem;

// 17 x 17 samples, 4 m apart, the corner at (-32, 0, -32): sample row r lies at z = 4 r - 32.
using Heights = std::function<float(float x, float z)>;

// The values a case may change; the defaults describe the faultless folder. The strings are raw
// JSON that makeContent pastes in unchecked, so each has to bring the commas its place needs:
// worldExtra and levelExtra follow an existing element and start with one.
struct Fixture {
    // Height in metres at a world position. It is evaluated only at the 4 m samples, so a feature
    // that falls between two samples never reaches the terrain.
    Heights ground = [](float, float) { return 0.0f; };
    std::string worldExtra;  // objects beside the terrain in the environment
    std::string levelExtra;  // objects in the level group
    std::string finalPoint = "\"FinalPoint\": \"#finish\"";
    // The terrain ends at z = 32, so 24 keeps the finish 8 m inside it.
    float finishZ = 24;
    std::string cpTag = "CheckPoint";
    // The trailing comma is part of the string, so clearing it removes the whole field and leaves
    // valid JSON. The same holds for wings and its leading comma.
    std::string knob = "\"truckKnob\": \"#b\", ";
    std::string wings = R"(, {"type": "WingsController", "fields": {"wings": "#b"}})";
};

// Creates the missing folders first, because opening an ofstream does not. The stream is a
// temporary, closed at the end of the statement, so the text is on disk before the checker reads
// it.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Writes a complete content folder for the fixture under the system's temporary directory and
// returns its root. The name keeps the folders apart; removing the folder afterwards is the
// caller's job.
fs::path makeContent(const Fixture& f, const std::string& name) {
    const fs::path root = fs::temp_directory_path() / ("ground_check_" + name);
    // A run that was cut short may have left its folder behind, and old files would mix with the
    // new ones.
    fs::remove_all(root);
    write(root / "build.json", R"({"scenes": [{"name": "Level", "file": "scenes/level.json"}]})");
    std::string heights;
    // Rows run along z and columns along x, row by row, giving 289 heights. Row 11 lies at 4 * 11
    // - 32 = 12, which is the one row the "gap" case lowers. With heightScale 1 the numbers are
    // metres.
    for (int r = 0; r < 17; ++r)
        for (int c = 0; c < 17; ++c)
            heights += (heights.empty() ? "" : ", ") + std::to_string(f.ground(4.0f * c - 32, 4.0f * r - 32));
    write(root / "terrains/ground.json", R"({"size": [64, 64], "resolution": 17, "heightScale": 1, "heights": [)" +
                                             heights + "]}");
    // The vehicle's tuning is the game's own file, so these tests also depend on the real content.
    // The folder is created inside the argument list: arguments are evaluated before the call, so
    // it exists when the copy starts, and the comma operator passes on only the copy option.
    fs::copy_file(fs::path(CC_CONTENT_DIR) / "vehicles/tanker_truck.json", root / "vehicles/tanker.json",
                  (fs::create_directories(root / "vehicles"), fs::copy_options::overwrite_existing));
    // All object references point at the one child "b", because the template only needs them to be
    // set. The knob and wings fragments are the two parts a case can take out.
    write(root / "prefabs/truck.json",
          R"({"name": "Truck", "tag": "Player", "components": [{"type": "Rigidbody"},
               {"type": "VehicleController", "fields": {"tuning": "vehicle:vehicles/tanker.json"}},
               {"type": "TriggerObject", "fields": {"coinEffect": "#b", "flycarBody": "#b", "chassieBody": "#b",
                 "trailerBody": "#b", "wings": "#b", "arrow": "#b", "lightbody": "#b", "flyCoinEffect": "#b",
                 "chassieJoint": "#b", )" + f.knob + R"("secondTrailer": "#b", "water": "#b", "CheckpointEffect": "#b",
                 "lapobject": "#b"}},
               {"type": "ChaseCameraConfig"}, {"type": "VehicleViewConfig", "fields": {"driverView": "#b"}})" +
              f.wings + R"(],
             "children": [{"id": "b", "name": "Body"}]})");
    // The start at z = -24, the checkpoint at 0 and the finish at 24 make two legs of 24 m along x
    // = 0. The order of the objects is part of the expectations: Level01 is the third, with the
    // CheckpointController as its second component, which gives the path /objects/2/components/1
    // in the "dangling finish" case.
    write(root / "scenes/level.json",
          R"({"name": "Level", "objects": [
              {"name": "LevelController", "components": [{"type": "LevelManger", "fields": {
                 "Players": ["prefab:prefabs/truck.json"], "AllLevelContent": ["#l1"], "EnvOffRoad": ["#env"]}}]},
              {"id": "env", "name": "Env", "children": [
                 {"name": "Ground", "transform": {"position": [-32, 0, -32]}, "components": [
                    {"type": "Terrain", "fields": {"terrainData": "terrain:terrains/ground.json"}},
                    {"type": "TerrainCollider", "fields": {"terrainData": "terrain:terrains/ground.json"}}]})" +
              f.worldExtra + R"(]},
              {"id": "l1", "name": "Level01", "active": false, "components": [
                 {"type": "LevelProperties", "fields": {"playerposition": "#start"}},
                 {"type": "CheckpointController", "fields": {"CheckpointsList": ["#cp1:Checkpoint"], )" +
              f.finalPoint + R"(}}],
               "children": [
                 {"id": "start", "name": "Start", "transform": {"position": [0, 1.6, -24]}},
                 {"id": "cp1", "name": "Cp1", "tag": ")" + f.cpTag + R"(", "transform": {"position": [0, 1.6, 0]},
                  "components": [{"type": "Checkpoint"},
                                 {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [12, 4, 2]}}]},
                 {"id": "finish", "name": "Finish", "transform": {"position": [0, 1.6, )" +
              std::to_string(f.finishZ) + R"(]}})" + f.levelExtra + R"(]}]})");
    return root;
}

// A drawn unit cube as a further array element, hence the leading comma. The position is its
// centre, so the lowest point is y - 0.5: y = -1 puts it 1.50 m under flat ground and y = 3 puts
// it 2.50 m above. The extra text lands after the components, inside the same object.
std::string box(const std::string& name, float x, float y, float z, const std::string& extra = "") {
    return R"(, {"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + ", " + std::to_string(z) +
           R"(]}, "components": [{"type": "MeshFilter", "fields": {"primitive": "box", "size": [1, 1, 1]}},
                                {"type": "MeshRenderer"}])" + extra + "}";
}

std::string listing(const std::vector<ContentProblem>& problems) {
    std::string out;
    for (const ContentProblem& p : problems) out += p.text() + "\n";
    return out;
}

// One fault and the problem it must cause. File and path stay null when the message is empty, as
// they are not looked at then.
struct Case {
    const char* name;
    std::function<void(Fixture&)> fault;
    const char* file;
    const char* path;
    std::string message;  // the start of the one problem expected; empty for none
};

// The start of the messages for the stretch from the checkpoint to the finish, where most of the
// route faults are placed.
const std::string kLeg2 = "leg 2 (/Level01/Cp1 -> /Level01/Finish): ";

TEST(GroundCheckTest, EachFaultIsTheOneProblemReported) {
    registerGameTypes();
    // The expected figures follow from the ground functions. In "steep" the ground rises 0.3 m per
    // metre, and atan(0.3) is 16.70 degrees. In "gap" the sample at z = 8 is 0 and the one at z =
    // 12 is -3, so halfway, at z = 10, the ground is 1.50 m down.
    const Case cases[] = {
        {"none", [](Fixture&) {}, nullptr, nullptr, ""},
        // Rolling ground within the limits: 0.5 m up and down over 16 m.
        {"gentle", [](Fixture& f) { f.ground = [](float, float z) { return z > -8 && z < 8 ? 0.5f : 0.0f; }; },
         nullptr, nullptr, ""},
        {"steep", [](Fixture& f) { f.ground = [](float, float z) { return z > 4 ? (z - 4) * 0.3f : 0.0f; }; },
         "scenes/level.json", "level 1", kLeg2 + "a slope of 16.70 degrees at (0.0, 10.0)"},
        {"gap", [](Fixture& f) { f.ground = [](float, float z) { return z == 12 ? -3.0f : 0.0f; }; },
         "scenes/level.json", "level 1", kLeg2 + "a step of 1.50 m at (0.0, 10.0)"},
        {"water",
         [](Fixture& f) {
             // The box is 6 m long around z = 12, so it covers z from 9 to 15 across the route;
             // the expected place, z = 10, is inside it. It stands in the environment, not in the
             // level group.
             f.worldExtra = R"(, {"name": "Pond", "tag": "Water", "transform": {"position": [0, 0, 12]},
                                 "components": [{"type": "BoxCollider", "fields": {"isTrigger": true,
                                                 "size": [6, 2, 6]}}]})";
         },
         "scenes/level.json", "level 1", kLeg2 + "runs through the \"Water\" volume '/Env/Pond' at (0.0, 10.0)"},
        {"fail pit in the level",
         [](Fixture& f) {
             // This covers z from -15 to -9, on the first leg, and belongs to the level group, so
             // both places where a volume can stand are tried.
             f.levelExtra = R"(, {"name": "Pit", "tag": "Fail", "transform": {"position": [0, 0, -12]},
                                 "components": [{"type": "BoxCollider", "fields": {"isTrigger": true,
                                                 "size": [6, 2, 6]}}]})";
         },
         "scenes/level.json", "level 1",
         "leg 1 (/Level01/Start -> /Level01/Cp1): runs through the \"Fail\" volume '/Level01/Pit' at (0.0, -14.0)"},
        {"off the terrain", [](Fixture& f) { f.finishZ = 40; }, "scenes/level.json", "level 1",
         kLeg2 + "leaves the terrain at (0.0, 34.0)"},
        {"no finish", [](Fixture& f) { f.finalPoint = "\"FinalPoint\": null"; }, "scenes/level.json", "level 1",
         "the CheckpointController of '/Level01' has no FinalPoint: the finish is not on the chain"},
        {"dangling finish", [](Fixture& f) { f.finalPoint = "\"FinalPoint\": \"#nowhere\""; }, "scenes/level.json",
         "/objects/2/components/1/fields/FinalPoint", "no object with id 'nowhere'"},
        {"near-miss tag", [](Fixture& f) { f.cpTag = "Checkpoint"; }, "scenes/level.json", "/Level01/Cp1",
         "tag 'Checkpoint' is not a tag the game knows: 'CheckPoint'?"},
        {"one letter off", [](Fixture& f) { f.cpTag = "CheckPoin"; }, "scenes/level.json", "/Level01/Cp1",
         "tag 'CheckPoin' is not a tag the game knows: 'CheckPoint'?"},
        {"sunken", [](Fixture& f) { f.levelExtra = box("Crate", 10, -1, 0); }, "scenes/level.json",
         "/Level01/Crate", "below the terrain: its lowest point is 1.50 m under the ground"},
        {"floating", [](Fixture& f) { f.worldExtra = box("Crate", 10, 3, 0); }, "scenes/level.json", "/Env/Crate",
         "floating: its lowest point is 2.50 m above the ground"},
        // Resting on the ground: a box's centre half a metre up, a little into a slope.
        {"standing",
         [](Fixture& f) {
             // At x = 10 the ground is 0.5 m high, exactly where the crate's underside is. The hut
             // stands over flat ground with its underside at 0.3 - 0.5 = -0.2, so sinking in by 20
             // cm has to be accepted.
             f.ground = [](float x, float) { return x > 0 ? x * 0.05f : 0.0f; };
             f.worldExtra = box("Crate", 10, 1, 0) + box("Hut", -10, 0.3f, 0);
         },
         nullptr, nullptr, ""},
        // Meant to float: by name, by tag, a part of a drawn object, a falling body.
        {"floats by rule",
         [](Fixture& f) {
             // The boxes at y = 3 hang as high as the crate of the "floating" case, so only their
             // name or tag can excuse them. Top is excused through the drawn Post above it, and
             // Stone through the Rigidbody on its parent, which draws nothing itself.
             f.worldExtra = box("CoinStack", 10, 3, 0) + box("ArrowBoard", 12, 3, 0) +
                            box("Crate", 14, 3, 0, R"(, "tag": "coin")") +
                            box("Post", 16, 0.5f, 0, R"(, "children": [{"name": "Top", "transform": {"position": [0, 3, 0]},
                                 "components": [{"type": "MeshFilter", "fields": {"primitive": "box"}},
                                                {"type": "MeshRenderer"}]}])") +
                            R"(, {"name": "Rock", "transform": {"position": [18, 4, 0]}, "components": [
                                 {"type": "Rigidbody"}], "children": [{"name": "Stone", "components": [
                                 {"type": "MeshFilter", "fields": {"primitive": "sphere"}}, {"type": "MeshRenderer"}]}]})";
         },
         nullptr, nullptr, ""},
        {"no knob", [](Fixture& f) { f.knob.clear(); }, "scenes/level.json", "/LevelController",
         "LevelManger.Players[0]: vehicle template 'prefabs/truck.json': TriggerObject.truckKnob is not set"},
        {"no wings controller", [](Fixture& f) { f.wings.clear(); }, "scenes/level.json", "/LevelController",
         "LevelManger.Players[0]: vehicle template 'prefabs/truck.json': no WingsController at its root"},
    };
    for (const Case& c : cases) {
        // A new fixture each time, so one case's fault cannot carry over into the next.
        Fixture f;
        c.fault(f);
        std::string dir = c.name;
        // Makes a plain folder name of the case's name: "near-miss tag" becomes near_miss_tag.
        for (char& ch : dir)
            if (ch == ' ' || ch == '-') ch = '_';
        const fs::path root = makeContent(f, dir);
        ContentChecker checker(root);
        const std::vector<ContentProblem> problems = checker.run();
        if (c.message.empty()) {
            EXPECT_TRUE(problems.empty()) << c.name << ":\n" << listing(problems);
            // Without this, a checker that skipped the level altogether would pass the faultless
            // cases.
            EXPECT_EQ(checker.levels, 1) << c.name;
        } else if (problems.size() != 1) {
            // Also keeps the branch below from reading problems[0] of an empty list. The loop goes
            // on, so one run shows every failing case.
            ADD_FAILURE() << c.name << ": expected one problem, got:\n" << listing(problems);
        } else {
            EXPECT_EQ(problems[0].file, c.file) << c.name;
            EXPECT_EQ(problems[0].path, c.path) << c.name;
            // rfind with position 0 can only match at the very start, so this tests for a prefix;
            // what follows in the message is left open.
            EXPECT_EQ(problems[0].message.rfind(c.message, 0), 0u) << c.name << ": " << problems[0].message;
        }
        // Reached after failed expectations too, since none of the checks above leaves the
        // function.
        fs::remove_all(root);
    }
}

// "Billboard" is no near miss of a known tag, unlike "Checkpoint" in the cases above, so it must
// not count as a problem.
TEST(GroundCheckTest, ADecorativeTagOnAColliderIsOnlyAWarning) {
    registerGameTypes();
    Fixture f;
    f.worldExtra = R"(, {"name": "Sign", "tag": "Billboard", "components": [{"type": "BoxCollider"}]})";
    const fs::path root = makeContent(f, "decorative");
    ContentChecker checker(root);
    const std::vector<ContentProblem> problems = checker.run();
    EXPECT_TRUE(problems.empty()) << listing(problems);
    // Compares the whole list, so a second warning would fail as well. A warning is one string
    // that already holds the file and the object's path.
    EXPECT_EQ(checker.warnings,
              (std::vector<std::string>{"scenes/level.json: /Env/Sign: unknown tag 'Billboard' on a collider"}));
    fs::remove_all(root);
}

}  // namespace

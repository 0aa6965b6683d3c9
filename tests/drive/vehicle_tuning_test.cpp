// Tuning files: the shipped ones load, broken ones are refused with the file and JSON path.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "drive_test_support.h"
#include "platform/packages/drive/vehicle_tuning.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"

namespace drivetest {
namespace {

using testing::HasSubstr;

// Loads vehicle tuning from JSON by three routes and checks both what is accepted and how a
// refusal reads. Shipped files go through the loader, edited copies of one small valid text go
// straight to the parser, and files written to a temporary directory go through the asset kind
// check and the prefab loader. Refusals arrive as SceneError, and the tests match its text because
// an author needs the file and the JSON path to find the mistake. The edited cases depend on the
// base text staying valid, which has a test of its own.
TEST(VehicleTuningTest, ShippedFilesLoad) {
    platform::ContentFiles files(CC_CONTENT_DIR);
    for (const char* path : {"vehicles/tanker_truck.json", "vehicles/small_truck.json", "vehicles/trailer.json"}) {
        SCOPED_TRACE(path);
        const platform::VehicleTuning* t = nullptr;
        // The assignment sits inside the assertion so that a refused file ends the test before the
        // null pointer is read.
        ASSERT_NO_THROW(t = platform::loadVehicleTuning(files, path));
        EXPECT_EQ(t->file, path);
        EXPECT_GT(t->mass, 0);
        EXPECT_GE(t->wheels.size(), 4u);
    }
    const auto* tanker = platform::loadVehicleTuning(files, "vehicles/tanker_truck.json");
    EXPECT_TRUE(tanker->hasEngine && tanker->hasHitch);
    EXPECT_EQ(tanker->drivenWheelCount(), 4);
    EXPECT_LT(tanker->centerOfMass.y, 0) << "low centre of mass";
    const auto* trailer = platform::loadVehicleTuning(files, "vehicles/trailer.json");
    EXPECT_FALSE(trailer->hasEngine);
    EXPECT_TRUE(trailer->hasKingpin);
    // Compares addresses, not contents: a second load of the same path must return the same
    // object.
    EXPECT_EQ(platform::loadVehicleTuning(files, "vehicles/tanker_truck.json"), tanker) << "read once";
}

// The smallest valid tractor; each case breaks one thing in it.
const char* kValid = R"({
  "mass": 2000,
  "wheels": [
    {"position": [-1, 0, 1.5], "radius": 0.4, "steer": true},
    {"position": [1, 0, 1.5], "radius": 0.4, "steer": true},
    {"position": [-1, 0, -1.5], "radius": 0.4, "drive": true},
    {"position": [1, 0, -1.5], "radius": 0.4, "drive": true}
  ],
  "engine": {"idleRpm": 800, "maxRpm": 3000, "torqueCurve": [[800, 300], [3000, 200]]},
  "gearbox": {"ratios": [3, 2, 1.4], "reverseRatio": 3, "finalDrive": 4, "upShiftRpm": 2500, "downShiftRpm": 1200},
  "steering": {"maxAngle": 35}
})";

// One edit to the valid text and the refusal it must cause. The search string has to match that
// text exactly, including line breaks and indentation, and only its first occurrence changes,
// which is why the wheel cases report /wheels/0.
struct Broken {
    const char* name;
    std::string find, replace;  // applied once to kValid
    // Matched as a substring after the file name, so it may stop before the end of the full
    // message.
    const char* message;
};

// GoogleTest finds this by argument type and prints the case name; without it, a failure would
// show the struct as raw bytes.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

// Edits must leave well-formed JSON, so removing a key takes its comma along. The shift case
// follows from the ratios: changing up at 2500 rpm from ratio 3 to ratio 2 drops the engine to
// 2500 * 2 / 3, about 1667 rpm. That is below a down-shift point of 2000, so the gearbox would
// change straight back, while the valid 1200 leaves room. A mass of 0 is refused because the lower
// limit is exclusive. The one-wheel case moves the real list under another key and leaves "wheels"
// empty.
const Broken kBroken[] = {
    {"UnknownTopKey", "\"mass\": 2000", "\"mass\": 2000, \"colour\": 3", "/colour: unknown key 'colour'"},
    {"UnknownWheelKey", "\"radius\": 0.4, \"steer\": true}", "\"radius\": 0.4, \"steer\": true, \"spin\": 1}",
     "/wheels/0/spin: unknown key 'spin'"},
    {"MassWrongType", "\"mass\": 2000", "\"mass\": \"heavy\"", "/mass: expected a number, got a string"},
    {"MassZero", "\"mass\": 2000", "\"mass\": 0", "/mass: must be between 0 and 1000000, got 0"},
    {"MissingMass", "\"mass\": 2000,", "", "/: missing key 'mass'"},
    {"PositionShort", "[-1, 0, 1.5]", "[-1, 0]", "/wheels/0/position: expected [x, y, z], got an array"},
    {"RadiusNegative", "\"radius\": 0.4, \"steer\": true}", "\"radius\": -1, \"steer\": true}",
     "/wheels/0/radius: must be between 0 and 5, got -1"},
    {"SteerNotBool", "\"steer\": true}", "\"steer\": 1}", "/wheels/0/steer: expected a bool, got a number"},
    {"CurveNotRising", "[[800, 300], [3000, 200]]", "[[800, 300], [700, 200]]",
     "/engine/torqueCurve/1/0: rpm must increase along the curve"},
    {"MaxBelowIdle", "\"maxRpm\": 3000", "\"maxRpm\": 500", "/engine/maxRpm: must be above idleRpm"},
    {"RatiosNotFalling", "[3, 2, 1.4]", "[3, 3.5]", "/gearbox/ratios/1: each gear must be taller"},
    {"ShiftHunting", "\"downShiftRpm\": 1200", "\"downShiftRpm\": 2000", "/gearbox/ratios/1: shifting up into this gear"},
    {"NoEngine", "\"engine\": {\"idleRpm\": 800, \"maxRpm\": 3000, \"torqueCurve\": [[800, 300], [3000, 200]]},", "",
     "/engine: driven wheels need an engine"},
    {"SteeringMissing", ",\n  \"steering\": {\"maxAngle\": 35}", "", "/: missing key 'steering' (some wheels steer)"},
    {"SteerAngleImpossible", "\"maxAngle\": 35", "\"maxAngle\": 95", "/steering/maxAngle: must be between 0 and 80, got 95"},
    {"OneWheel", "\"wheels\": [", "\"wheels\": [], \"x\": [", "/wheels: needs at least 2 entries"},
};

class BrokenTuningTest : public testing::TestWithParam<Broken> {};

TEST_P(BrokenTuningTest, IsRefusedWithFileAndPath) {
    std::string text = kValid;
    const Broken& b = GetParam();
    const size_t at = text.find(b.find);
    // Catches a base text that was edited without its cases: a search string that no longer occurs
    // would make the replace below throw an out-of-range error that explains nothing.
    ASSERT_NE(at, std::string::npos) << "the case no longer fits the valid file";
    text.replace(at, b.find.size(), b.replace);
    // Parsing stays outside the try block, so an edit that breaks the JSON syntax cannot pass for
    // a refusal by the tuning parser.
    auto doc = platform::JsonDocument::parse(text);
    try {
        (void)platform::parseVehicleTuning(doc->root(), "vehicles/broken.json");
        // FAIL records the failure and returns; it throws nothing, so the handler below sees only
        // a real refusal.
        FAIL() << "accepted";
    } catch (const platform::SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr(std::string("vehicles/broken.json: ") + b.message));
    }
}

// The case name becomes part of the test name, so each must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Tuning, BrokenTuningTest, testing::ValuesIn(kBroken),
                         [](const testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

// Backs up the broken cases: if the base itself were refused, their refusals would say nothing
// about the edit. It also pins the defaults, as the text gives neither a name nor a launch speed.
TEST(VehicleTuningTest, TheValidBaseIsValid) {
    auto doc = platform::JsonDocument::parse(kValid);
    const platform::VehicleParams t = platform::parseVehicleTuning(doc->root(), "vehicles/base.json");
    EXPECT_EQ(t.name, "vehicles/base.json");
    EXPECT_EQ(t.gearbox.ratios.size(), 3u);
    EXPECT_EQ(t.engine.launchRpm, 800) << "defaults to idle";
}

TEST(VehicleTuningTest, TheAssetKindChecksTheFile) {
    const auto dir = std::filesystem::temp_directory_path() / "cc_drive_tuning_test";
    std::filesystem::create_directories(dir / "vehicles");
    // The stream is a temporary, closed at the end of this statement, so the content is on disk
    // before the check reads it. Only the second wheel is wrong, so the reported path must carry
    // index 1.
    std::ofstream(dir / "vehicles" / "bad.json") << R"({"mass": 1000, "wheels": [{"position": [0, 0, 0], "radius": 0.3}, {"position": [0, 0, 1], "radius": "big"}]})";
    // Registration has to come before the lookup by name below.
    platform::registerVehicleAssetKind();
    const platform::AssetKind* kind = platform::findAssetKind("vehicle");
    ASSERT_NE(kind, nullptr);
    platform::ContentFiles files(dir);
    try {
        kind->check(files, "vehicles/bad.json");
        FAIL() << "accepted";
    } catch (const platform::SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("vehicles/bad.json: /wheels/1/radius: expected a number, got a string"));
    }
    // A file that is absent must raise the same error type as a malformed one, so callers need a
    // single handler.
    EXPECT_THROW(kind->check(files, "vehicles/missing.json"), platform::SceneError);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace drivetest

namespace drivetest {
namespace {

// A vehicle prefab names its tuning as an asset; the scene loader checks and loads it.
TEST(VehicleTuningTest, APrefabRefersToItsTuningAsAnAsset) {
    ensureDriveTypes();
    const auto dir = std::filesystem::temp_directory_path() / "cc_drive_prefab_test";
    std::filesystem::create_directories(dir / "vehicles");
    std::filesystem::create_directories(dir / "prefabs");
    // Overwriting matters when a run that ended early left its directory behind: copy_file reports
    // an error if the target already exists.
    std::filesystem::copy_file(std::filesystem::path(CC_CONTENT_DIR) / "vehicles" / "tanker_truck.json",
                               dir / "vehicles" / "tanker_truck.json", std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir / "prefabs" / "truck.json") << R"({"name": "Truck", "components": [
        {"type": "Rigidbody"}, {"type": "VehicleController", "fields": {"tuning": "vehicle:vehicles/tanker_truck.json", "nitrous": 40}}]})";
    std::ofstream(dir / "prefabs" / "bad.json") << R"({"name": "Truck", "components": [
        {"type": "VehicleController", "fields": {"tuning": "vehicle:vehicles/missing.json"}}]})";
    // Keeps log output of the deliberate failure off the test's stderr; it is switched on again
    // after the block.
    platform::log::setStderrEnabled(false);
    {
        // These live in an inner block so that they are destroyed before the directory is removed.
        // The cache is built on the files object, so it is declared after it and goes first.
        platform::World world;
        platform::ContentFiles files(dir);
        platform::AssetCache assets(files);
        platform::GameObject* prefab = assets.prefab(world, "prefabs/truck.json");
        ASSERT_NE(prefab, nullptr);
        auto* v = prefab->getComponent<platform::VehicleController>();
        ASSERT_NE(v, nullptr);
        ASSERT_NE(v->tuning.get(), nullptr);
        EXPECT_EQ(v->tuning->file, "vehicles/tanker_truck.json");
        EXPECT_EQ(v->nitrous, 40.0f);
        try {
            assets.prefab(world, "prefabs/bad.json");
            FAIL() << "accepted";
        } catch (const platform::SceneError& e) {
            // The message must name both ends of the broken reference: the prefab that holds it
            // and the tuning file it points to.
            EXPECT_THAT(e.what(), HasSubstr("prefabs/bad.json"));
            EXPECT_THAT(e.what(), HasSubstr("vehicles/missing.json"));
        }
    }
    platform::log::setStderrEnabled(true);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace drivetest

// A scene that names a content file which cannot be read (a directory in its place, or no file
// at all) fails to load with the file and the JSON path of the field that named it, whatever
// kind of asset the file is, and the running scene carries on untouched.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game/game_types.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Each asset kind is paired with each fault, and for every pair the fixture writes a small content
// folder, loads a good scene and then tries a bad one that names the unreadable file. The object
// text of the case goes into the bad scene, the fault decides what lies at the file's path, and
// the expected message is the case's where followed by the reason for the fault. Afterwards the
// good scene must still be active with the same root object.
struct AssetCase {
    const char* name;
    const char* file;      // the content file the scene names, through `object`
    const char* object;    // the scene's second root object; FILE stands for `file`
    const char* where;     // what the error must say before the file's own fault
};

// In the two texture rows the object holds no FILE, because the scene names a readable material or
// model and that file in turn names the texture. Their where is longer by that extra step: the
// scene's field, then the mainTexture path inside the file between.
const AssetCase kAssetCases[] = {
    {"Clip", "sounds/horn.wav", R"({"components": [{"type": "AudioSource", "fields": {"clip": "clip:FILE"}}]})",
     "scenes/bad.json: /objects/1/components/0/fields/clip: sounds/horn.wav: "},
    {"PrefabInstance", "prefabs/truck.json", R"({"prefab": "FILE"})",
     "scenes/bad.json: /objects/1/prefab: prefabs/truck.json: "},
    {"Model", "models/truck.json", R"({"components": [{"type": "MeshFilter", "fields": {"model": "model:FILE"}}]})",
     "scenes/bad.json: /objects/1/components/0/fields/model: models/truck.json: "},
    {"Material", "materials/paint.json",
     R"({"components": [{"type": "MeshRenderer", "fields": {"materials": ["material:FILE"]}}]})",
     "scenes/bad.json: /objects/1/components/0/fields/materials/0: materials/paint.json: "},
    {"TextureFileOfAMaterial", "textures/plaid.json",
     R"({"components": [{"type": "MeshRenderer", "fields": {"materials": ["material:materials/plaid.json"]}}]})",
     "scenes/bad.json: /objects/1/components/0/fields/materials/0: materials/plaid.json: /mainTexture: "
     "textures/plaid.json: "},
    {"TextureFileOfAModel", "textures/plaid.json",
     R"({"components": [{"type": "MeshFilter", "fields": {"model": "model:models/plaid.json"}}]})",
     "scenes/bad.json: /objects/1/components/0/fields/model: models/plaid.json: /materials/body/mainTexture: "
     "textures/plaid.json: "},
    {"AnimatorController", "animations/gate.json",
     R"({"components": [{"type": "Animator", "fields": {"controller": "animator:FILE"}}]})",
     "scenes/bad.json: /objects/1/components/0/fields/controller: animations/gate.json: "},
    {"Sky", "skies/dusk.json", R"({"components": [{"type": "Skybox", "fields": {"material": "sky:FILE"}}]})",
     "scenes/bad.json: /objects/1/components/0/fields/material: skies/dusk.json: "},
    {"SpritePicture", "sprites/button.png", R"({"components": [{"type": "Image", "fields": {"sprite": "sprite:FILE"}}]})",
     "scenes/bad.json: /objects/1/components/0/fields/sprite: sprites/button.png: "},
    {"Terrain", "terrains/hills.json",
     R"({"components": [{"type": "Terrain", "fields": {"terrainData": "terrain:FILE"}}]})",
     "scenes/bad.json: /objects/1/components/0/fields/terrainData: terrains/hills.json: "},
    {"VehicleTuning", "vehicles/truck.json",
     R"({"components": [{"type": "VehicleController", "fields": {"tuning": "vehicle:FILE"}}]})",
     "scenes/bad.json: /objects/1/components/0/fields/tuning: vehicles/truck.json: "},
};

// Directory puts a folder at the asset's path; Missing leaves nothing there.
enum class Fault { Directory, Missing };

// Both overloads are found by argument-dependent lookup and keep failure output readable, in place
// of raw bytes or a bare enum number.
void PrintTo(const AssetCase& c, std::ostream* os) { *os << c.name << " (" << c.file << ")"; }
void PrintTo(Fault f, std::ostream* os) { *os << (f == Fault::Directory ? "a directory" : "no file"); }

class ContentReadErrorTest : public testing::TestWithParam<std::tuple<AssetCase, Fault>> {
protected:
    void SetUp() override {
        // Scene files name components by type, such as VehicleController, so the types are
        // registered before a scene is loaded.
        registerGameTypes();
        std::string pattern = (fs::temp_directory_path() / "cc_content_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // write creates no folders, so those it writes to are made here. The other asset folders
        // stay absent, which is part of the Missing fault.
        for (const char* dir : {"scenes", "materials", "models"}) fs::create_directories(root_ / dir);
        write("build.json", R"({"scenes": [{"name": "Good", "file": "scenes/good.json"},
                                           {"name": "Bad", "file": "scenes/bad.json"}]})");
        write("scenes/good.json", R"({"objects": [{"name": "Running"}]})");
        // The files that lead to a texture file.
        write("materials/plaid.json", R"({"mainTexture": "textures/plaid.json"})");
        write("models/plaid.json", R"({"materials": {"body": {"mainTexture": "textures/plaid.json"}},
                                       "parts": [{"primitive": "box", "size": [1, 1, 1]}]})");
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up cannot turn into a
        // test failure.
        fs::remove_all(root_, ec);
    }
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(root_ / relative) << text;
    }

    fs::path root_;
};

TEST_P(ContentReadErrorTest, LoadFailsNamingTheFileAndTheFieldAndTheSceneRunsOn) {
    const auto& [c, fault] = GetParam();
    std::string object = c.object;
    // Swaps the four characters of FILE for the path, so "clip:FILE" becomes
    // "clip:sounds/horn.wav". One replacement is made, so an object can hold the mark once.
    if (const size_t at = object.find("FILE"); at != std::string::npos) object.replace(at, 4, c.file);
    // The object under test comes second, after First, which is why the expected paths say
    // /objects/1.
    write("scenes/bad.json", R"({"objects": [{"name": "First"}, )" + object + "]}");
    // Creating a child called inside makes the asset's own path a directory, along with any
    // parents it lacks.
    if (fault == Fault::Directory) fs::create_directories(root_ / c.file / "inside");

    platform::World world;
    platform::SceneManager scenes(world, root_);
    scenes.loadBuildList();
    scenes.loadNow("Good");
    ASSERT_EQ(world.sceneRoots().size(), 1u);
    // The address is kept so that the object can be recognised after the failed load.
    platform::GameObject* running = world.sceneRoots()[0];

    testsupport::LogCapture errors;
    // The failure is expected, so it is kept off the console; LogCapture still receives it. The
    // setting is global and is turned back on before the checks, where an ASSERT could leave the
    // test early.
    platform::log::setStderrEnabled(false);
    const bool loaded = scenes.loadScene("Bad");
    platform::log::setStderrEnabled(true);
    EXPECT_FALSE(loaded);
    const std::string why = fault == Fault::Directory ? "cannot read the file: it is a directory"
                                                      : "cannot read the file: there is no such file";
    // The count must be exactly 1: the error is neither lost nor logged a second time by an outer
    // layer.
    EXPECT_EQ(errors.count(std::string(c.where) + why), 1) << errors.text();

    EXPECT_EQ(scenes.activeSceneName(), "Good");
    ASSERT_EQ(world.sceneRoots().size(), 1u);
    // Comparing addresses shows that the scene was left alone; a scene torn down and loaded again
    // could have the same name and number of roots.
    EXPECT_EQ(world.sceneRoots()[0], running);
    EXPECT_EQ(running->name(), "Running");
}

// Combine crosses the 11 assets with the 2 faults, which makes 22 tests.
INSTANTIATE_TEST_SUITE_P(
    Assets, ContentReadErrorTest, testing::Combine(testing::ValuesIn(kAssetCases), testing::Values(Fault::Directory, Fault::Missing)),
    [](const testing::TestParamInfo<std::tuple<AssetCase, Fault>>& info) {
        // The first pair is called ClipNamesADirectory; the fault has to be in the name, as two
        // tests of one asset would otherwise clash.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Fault::Directory ? "NamesADirectory" : "NamesNoFile");
    });

}  // namespace

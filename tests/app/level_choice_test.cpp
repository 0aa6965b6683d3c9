// The level chosen on the command line: the vehicle index checked against the gameplay scene's
// vehicle list as the content has it, the four values stored before the first scene, and the
// run going from the start-up scene to the gameplay scene with the start-up services alive.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/game/level_choice.h"
#include "app/game/options.h"
#include "app/game/session.h"
#include "menu/sound_manager.h"
#include "platform/core/world.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"
#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;

// Three layers of the command-line level choice are tested in turn. gameplayVehicleCount reads the
// vehicle list out of the gameplay scene, checkLevelChoice uses that count to accept or refuse a
// vehicle, and GameSession writes the chosen values to the store and picks the first scene. The
// first two run on tiny content folders written by the fixture and once on the game's own content;
// the session tests use the game's content with a data folder of their own. Temporary folders come
// from this helper, which returns an empty path on failure for the caller to assert on.
fs::path makeTempDir(const char* stem) {
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "_XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// A content folder whose gameplay scene is `scene` (the JSON of its objects list).
class VehicleListTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = makeTempDir("cc_vehicles");
        // An ASSERT, because with an empty root the paths below would be relative to the working
        // directory.
        ASSERT_FALSE(root_.empty());
        fs::create_directories(root_ / "scenes");
        write("build.json", R"({"scenes": [{"name": "Startup", "file": "scenes/startup.json"},
                                           {"name": "GamePlayOffroad", "file": "scenes/gameplay.json"}]})");
        write("scenes/startup.json", R"({"objects": []})");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void write(const std::string& relative, const std::string& text) { std::ofstream(root_ / relative) << text; }
    // Takes the inside of the objects array, without its brackets, and overwrites the scene left
    // by an earlier case.
    void gameplay(const std::string& objects) { write("scenes/gameplay.json", R"({"objects": [)" + objects + "]}"); }

    fs::path root_;
};

// Players refers to the trucks by id with a leading #. The controller sits on a child of Level, so
// a search of the root objects alone would miss it.
const char* const kThreeTrucks =
    R"({"id": "a", "name": "TruckA"}, {"id": "b", "name": "TruckB"}, {"id": "c", "name": "TruckC"},
       {"name": "Level", "children": [{"name": "Controller", "components": [
           {"type": "LevelManger", "fields": {"Players": ["#a", "#b", "#c"]}}]}]})";

TEST_F(VehicleListTest, TheCountIsTheLevelControllersPlayersList) {
    struct Case {
        const char* what;
        std::string objects;
        // An empty optional means that the scene has no level controller, which is different from
        // 0, a controller whose list is empty or left out.
        std::optional<int> count;
    };
    const Case cases[] = {
        {"three templates, the controller below a root", kThreeTrucks, 3},
        {"one template", R"({"id": "a", "name": "Truck"},
                            {"name": "Level", "components": [{"type": "LevelManger", "fields": {"Players": ["#a"]}}]})",
         1},
        {"a controller with its list left out", R"({"name": "Level", "components": [{"type": "LevelManger"}]})", 0},
        {"an empty list", R"({"name": "Level", "components": [{"type": "LevelManger", "fields": {"Players": []}}]})", 0},
        {"no level controller yet", R"({"name": "Level"}, {"name": "Truck"})", std::nullopt},
    };
    for (const Case& c : cases) {
        gameplay(c.objects);
        // The same folder is read again for each case, so the count has to come from the file as
        // it is now, not from an earlier read.
        EXPECT_EQ(gameplayVehicleCount(root_), c.count) << c.what;
    }
}

TEST_F(VehicleListTest, ContentThatDoesNotLoadIsAnErrorNotACount) {
    // No object has the id nobody, so the reference leads nowhere. That must be an error, since
    // counting the entry would admit a vehicle that does not exist.
    gameplay(R"({"name": "Level", "components": [{"type": "LevelManger", "fields": {"Players": ["#nobody"]}}]})");
    EXPECT_THROW(gameplayVehicleCount(root_), platform::SceneError) << "a dangling vehicle reference";
    write("scenes/gameplay.json", "{\"objects\": [");
    EXPECT_THROW(gameplayVehicleCount(root_), platform::SceneError) << "bad JSON";
    // Here the scene is absent from the build list itself, so the message has to give its name,
    // the one clue to what is wrong.
    write("build.json", R"({"scenes": [{"name": "Startup", "file": "scenes/startup.json"}]})");
    try {
        gameplayVehicleCount(root_);
        // Reached only when nothing was thrown; without it the test would pass in silence.
        ADD_FAILURE() << "a build without the gameplay scene";
    } catch (const platform::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("GamePlayOffroad"), std::string::npos) << e.what();
    }
}

TEST_F(VehicleListTest, AVehicleIsRefusedPastTheListAndNamedWithTheOption) {
    struct Case {
        const char* what;
        std::string objects;
        // Left empty when the option was not given, which is not the same as choosing vehicle 0.
        std::optional<int> vehicle;
        LevelChoiceCheck result;
        const char* says;  // in the message when refused
    };
    const std::string noController = R"({"name": "Level"})";
    const std::string emptyList = R"({"name": "Level", "components": [{"type": "LevelManger"}]})";
    // With three trucks the indices run from 0 to 2, so 3 is the first one refused. A scene
    // without a controller still allows 0, while a controller with an empty list allows none. The
    // first row pairs a broken scene with no vehicle and expects Fine, which holds only if the
    // scene is not read.
    const Case cases[] = {
        {"no vehicle given: the content is not read", "{", std::nullopt, LevelChoiceCheck::Fine, ""},
        {"the first", kThreeTrucks, 0, LevelChoiceCheck::Fine, ""},
        {"the last", kThreeTrucks, 2, LevelChoiceCheck::Fine, ""},
        {"one past the last", kThreeTrucks, 3, LevelChoiceCheck::Refused, "--vehicle 3 is past the vehicle list: the gameplay scene has 3 vehicles (0 to 2)"},
        {"far past", kThreeTrucks, 2000000000, LevelChoiceCheck::Refused, "--vehicle 2000000000"},
        {"no controller: 0 is the only one", noController, 0, LevelChoiceCheck::Fine, ""},
        {"no controller: 1 is past the list", noController, 1, LevelChoiceCheck::Refused, "--vehicle 1 is past the vehicle list: the gameplay scene has no level controller yet"},
        {"an empty list has no 0", emptyList, 0, LevelChoiceCheck::Refused, "has no vehicles"},
        {"a broken scene", "{", 0, LevelChoiceCheck::ContentBroken, "cannot check --vehicle: the gameplay scene did not load: scenes/gameplay.json"},
    };
    for (const Case& c : cases) {
        // A lone brace stands for a broken file and is written as the whole content, without the
        // objects wrapper.
        if (c.objects == "{")
            write("scenes/gameplay.json", "{");
        else
            gameplay(c.objects);
        Options options;
        options.vehicle = c.vehicle;
        std::string error;
        EXPECT_EQ(checkLevelChoice(options, root_, error), c.result) << c.what << ": " << error;
        // Fine must leave the error empty. For the other results a part of the message is enough,
        // so the rest of the wording may change.
        if (c.result == LevelChoiceCheck::Fine)
            EXPECT_TRUE(error.empty()) << c.what << ": " << error;
        else
            EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

TEST(GameContentVehicles, TheGameplaySceneOfTheGameTellsItsVehicleList) {
    // Whatever the content holds, it must parse: --vehicle depends on it.
    std::optional<int> count;
    ASSERT_NO_THROW(count = gameplayVehicleCount(GameSession::defaultContentDir()));
    Options options;
    // With a list of n the valid indices are 0 to n - 1, so n itself is one too many: 3 for three
    // vehicles. Without a controller 0 is the single valid index, which makes 1 the first bad one.
    options.vehicle = count ? *count : 1;  // one past the list
    std::string error;
    EXPECT_EQ(checkLevelChoice(options, GameSession::defaultContentDir(), error), LevelChoiceCheck::Refused);
    options.vehicle = 0;
    // An empty optional does not equal 0, so a scene without a controller lands on Fine here, and
    // a controller with an empty list on Refused.
    EXPECT_EQ(checkLevelChoice(options, GameSession::defaultContentDir(), error),
              count == 0 ? LevelChoiceCheck::Refused : LevelChoiceCheck::Fine);
}

// A session in a data folder of its own, on the game's content.
class LevelStartTest : public testing::Test {
protected:
    void SetUp() override {
        data_ = makeTempDir("cc_level_start");
        ASSERT_FALSE(data_.empty());
        options.headless = true;
        // The session keeps its store under this folder, so the tests do not touch a player's
        // saved progress.
        options.dataDir = data_.string();
        platform::log::setStderrEnabled(false);
    }
    void TearDown() override {
        platform::log::setStderrEnabled(true);
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    // Opens the same prefs.db that the session uses, to prepare values before a run or read them
    // after it.
    std::unique_ptr<platform::Store> store() const { return platform::Store::open(data_ / "prefs.db"); }

    fs::path data_;
    Options options;
};

TEST_F(LevelStartTest, TheChoiceIsStoredAndTheRunGoesPastTheStartUpToTheGameplayScene) {
    options.level = 7;
    options.series = 0;
    options.vehicle = 0;
    options.mode = "challange";
    // Set up before the session so that it catches the start-up scene's message, and told to keep
    // Info lines because that message is no error.
    testsupport::LogCapture infos{testsupport::LogCapture::Keep::Info};
    {
        // The inner block ends the session before the database is opened again, so the values are
        // read back from the file and not from the running game.
        GameSession session(options);
        session.loadFirstScene();
        EXPECT_EQ(session.scenes().activeSceneName(), "GamePlayOffroad");
        // The start-up scene ran first: its services live on into the gameplay scene.
        EXPECT_TRUE(infos.contains("scene 'Startup' loaded")) << infos.text();
        // The sound manager is one of the start-up services, so its being alive here shows that
        // the start-up scene was run and not skipped.
        ASSERT_NE(SoundManager::Instance.get(), nullptr);
        EXPECT_FALSE(session.world().keepAliveRoots().empty());
    }
    auto s = store();
    // The fallback of -1 differs from any value chosen here. Series and vehicle are both 0, so a
    // fallback of 0 would hide a value that was never written.
    EXPECT_EQ(s->getInt("LEVEL", -1), 7);
    EXPECT_EQ(s->getInt("selectMode", -1), 0);
    EXPECT_EQ(s->getInt("SELECTEDPlayer", -1), 0);
    EXPECT_EQ(s->getString("Mode", "?"), "challange");
}

TEST_F(LevelStartTest, OnlyTheGivenValuesAreWrittenAndTheOthersKeepWhatWasStored) {
    {
        fs::create_directories(data_);
        // This store is closed at the end of the block, before the session opens the same file.
        auto s = store();
        s->setInt("LEVEL", 4);
        s->setString("Mode", "challange");
    }
    options.series = 1;
    {
        GameSession session(options);
        // Stored before any scene is there to read it.
        EXPECT_EQ(platform::store().getInt("selectMode", -1), 1);
    }
    auto s = store();
    EXPECT_EQ(s->getInt("LEVEL", -1), 4);
    EXPECT_EQ(s->getString("Mode", "?"), "challange");
    EXPECT_EQ(s->getInt("selectMode", -1), 1);
    // A missing key is checked as such, since an option left out must not be stored as 0 or some
    // other default.
    EXPECT_FALSE(s->hasKey("SELECTEDPlayer"));
}

TEST_F(LevelStartTest, SceneStillChoosesTheFirstSceneAndWithoutAChoiceTheStartUpStays) {
    struct Case {
        const char* what;
        std::optional<int> level;
        std::string scene;
        const char* runs;
    };
    const Case cases[] = {
        {"--scene wins over the level's scene", 2, "MenuScene", "MenuScene"},
        {"no level chosen: the start-up scene", std::nullopt, "", "Startup"},
    };
    for (const Case& c : cases) {
        // The options belong to the fixture and carry over between rounds, so both fields are set
        // each time, the empty ones too.
        options.level = c.level;
        options.scene = c.scene;
        // Declared inside the loop so that one session is gone before the next opens the same data
        // folder. The level stored in the first round is still there in the second, and must not
        // be taken for a choice made on the command line.
        GameSession session(options);
        session.loadFirstScene();
        EXPECT_EQ(session.scenes().activeSceneName(), c.runs) << c.what;
    }
}

}  // namespace

// The game session's renderer and first scene, headless.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/game/options.h"
#include "app/game/session.h"
#include "platform/render/picture_requests.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"
#include "platform/system/application.h"
#include "platform/ui/ui_system.h"

namespace {

// Gives each test a data folder named after it, so a store written by one is not read by another.
// Tests change the options and then build their own session from them.
class SessionTest : public testing::Test {
protected:
    void SetUp() override {
        data = std::filesystem::temp_directory_path() /
               ("cc_window_session_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An interrupted run may have left its folder behind, and a quality stored there would
        // change what the session starts with.
        std::filesystem::remove_all(data);
        options.headless = true;
        options.dataDir = data.string();
        options.contentDir = CC_TEST_DATA_DIR "/content";
    }
    void TearDown() override { std::filesystem::remove_all(data); }

    std::filesystem::path data;
    Options options;
};

TEST_F(SessionTest, TheQualityComesFromTheStoreAndFollowsTheApplication) {
    {
        // SetUp removed the folder, so it is made again before the store opens a file in it. The
        // inner block ends the store's life before the session starts on the same data.
        std::filesystem::create_directories(data);
        auto store = platform::Store::open(data / "prefs.db");
        store->setInt("Quality", 4);
    }
    GameSession session(options);
    EXPECT_EQ(session.render().qualityLevel(), 4);
    EXPECT_EQ(platform::Application::qualityLevel(), 4);
    // The change is made through the application, not the session, to show that a running renderer
    // follows it.
    platform::Application::SetQualityLevel(1);
    EXPECT_EQ(session.render().qualityLevel(), 1);
    // The level belongs to the process and outlives the session, so it is put back to 2 for the
    // tests that follow.
    platform::Application::SetQualityLevel(2);
}

TEST_F(SessionTest, WithoutAStoredQualityTheLevelIsTwo) {
    // A level other than 2 is set first. Otherwise the check could pass on a value left over in
    // the process without the session having set anything.
    platform::Application::SetQualityLevel(5);
    GameSession session(options);
    EXPECT_EQ(session.render().qualityLevel(), 2);
}

TEST_F(SessionTest, TheRendererAndTheUiTakeTheScreenSize) {
    GameSession session(options, nullptr, 800, 600);
    EXPECT_EQ(session.render().width(), 800);
    EXPECT_EQ(session.ui().screenSize().y, 600);
    session.resizeScreen(1024, 768);
    EXPECT_EQ(session.render().height(), 768);
    EXPECT_EQ(session.ui().screenSize().x, 1024);

    // At a render scale the 3D picture shrinks; the UI and its pointers stay in window pixels.
    platform::Application::SetQualityLevel(0);
    // Level 0 halves the scene: 1024 becomes 512, while the window size stays as it was.
    EXPECT_EQ(session.render().sceneWidth(), 512);
    EXPECT_EQ(session.render().width(), 1024);
    EXPECT_EQ(session.ui().screenSize().x, 1024);
    session.resizeScreen(999, 555);
    // Odd sizes show the rounding: 499.5 becomes 500 and 277.5 becomes 278.
    EXPECT_EQ(session.render().sceneWidth(), 500);
    EXPECT_EQ(session.render().sceneHeight(), 278);
    EXPECT_EQ(session.ui().screenSize().x, 999);
    EXPECT_EQ(session.ui().screenSize().y, 555);
    platform::Application::SetQualityLevel(2);
}

TEST_F(SessionTest, TheFirstSceneIsChosenByNameOrIndex) {
    // The scene's name, its index written as text and an empty choice must all lead to the same
    // scene. Each gets a fresh session, so an earlier load cannot answer for a later one.
    for (const char* scene : {"WindowTest", "0", ""}) {
        options.scene = scene;
        GameSession session(options);
        session.loadFirstScene();
        EXPECT_EQ(session.scenes().activeSceneName(), "WindowTest") << scene;
    }
}

TEST_F(SessionTest, AnUnknownFirstSceneIsReportedByTheHeadlessRun) {
    options.scene = "NoSuchScene";
    GameSession session(options);
    std::ostringstream out;
    // The headless run turns the failure into exit code 1 and a message naming the scene, whereas
    // loadFirstScene, called directly below, lets the exception out.
    EXPECT_EQ(session.runHeadless(0.1, out), 1);
    EXPECT_NE(out.str().find("NoSuchScene"), std::string::npos) << out.str();
    // Moved in whole: GCC 12 takes the in-place copy of a one-letter literal for an overlap (-Wrestrict).
    options.scene = std::string("7");
    GameSession other(options);
    EXPECT_THROW(other.loadFirstScene(), platform::SceneError);
}

TEST_F(SessionTest, AHeadlessRunLongerThanADayIsRefused) {
    options.scene = "WindowTest";
    GameSession session(options);
    // A huge value, one just past the limit of 86400 and a negative one, so both ends of the range
    // are covered.
    for (double seconds : {1e308, 86400.5, -1.0}) {
        std::ostringstream out;
        EXPECT_EQ(session.runHeadless(seconds, out), 2) << seconds;
        EXPECT_NE(out.str().find("from 0 to 86400 seconds (a day)"), std::string::npos) << out.str();
        // The summary of a finished run must be missing, since a refused run has simulated
        // nothing.
        EXPECT_EQ(out.str().find("ran "), std::string::npos) << out.str();
    }
    // An index of -1 means no scene is active, so the length was refused before the first scene
    // was loaded.
    EXPECT_EQ(session.scenes().activeSceneIndex(), -1) << "nothing was loaded";
}

TEST_F(SessionTest, AScriptThatCannotBeReadStopsWithExitCodeTwo) {
    GameSession session(options);
    // The folder carries a script's extension, and the message must still say that it is a
    // directory.
    const std::filesystem::path folder = data / "scripts.scn";
    std::filesystem::create_directories(folder);
    std::ostringstream out;
    EXPECT_EQ(session.runScript(folder.string(), out), 2);
    EXPECT_NE(out.str().find(folder.string() + ": cannot read the file: it is a directory"), std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("passed"), std::string::npos) << out.str();
    std::ostringstream missing;
    EXPECT_EQ(session.runScript((data / "none.scn").string(), missing), 2);
    EXPECT_NE(missing.str().find("there is no such file"), std::string::npos) << missing.str();
}

TEST_F(SessionTest, HeadlessRunsDrawThroughTheNullDevice) {
    options.scene = "WindowTest";
    GameSession session(options);
    std::ostringstream out;
    // A failed run would leave the statistics below without meaning, so the test stops here with
    // the output.
    ASSERT_EQ(session.runHeadless(0.5, out), 0) << out.str();
    EXPECT_NE(out.str().find("running scene: 'WindowTest'"), std::string::npos) << out.str();
    // The statistics are filled without a real graphics device, so the headless run can show that
    // the scene reached the renderer.
    EXPECT_TRUE(session.render().stats().pictureDrawn);
    EXPECT_GT(session.render().stats().triangles, 0u);
}

TEST_F(SessionTest, APhotoTakenHeadlessWritesNoFile) {
    options.scene = "PhotoTest";
    // Requests are kept for the whole process. The queue is emptied first, because the comparison
    // below expects exactly one entry.
    platform::PictureRequests::take();
    GameSession session(options);
    std::ostringstream out;
    // The run must last long enough for the truck to reach the photo zone, or no picture is asked
    // for.
    ASSERT_EQ(session.runHeadless(1.5, out), 0) << out.str();
    // The truck has fallen through the photo zone: the picture was asked for, and only a window keeps it.
    EXPECT_EQ(platform::PictureRequests::pending(), std::vector<std::string>{"photo"});
    // The iterator throws if the folder is missing. SetUp removed it, so this also relies on the
    // session having made it.
    for (const auto& entry : std::filesystem::directory_iterator(data))
        EXPECT_NE(entry.path().extension(), ".png") << entry.path() << "\n" << out.str();
    // Takes the request out again so that it does not reach a later test.
    platform::PictureRequests::take();
}

}  // namespace

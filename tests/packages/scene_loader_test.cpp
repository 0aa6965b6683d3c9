// The loading screen: shows its panel, fills its bar, and swaps the scene, also at time scale 0.

#include <gtest/gtest.h>

#include "platform/packages/sceneloader/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/game_world_fixture.h"

namespace {

// Runs a SceneLoader inside a headless world and watches it replace the scene "Level" from the
// test data. SetUp loads the build list, enters Level and finds the loader there. Each test then
// calls LoadScene and runs frames, judging the outcome by the active scene name, the loading flag
// and the bar.
class SceneLoaderTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        scenes.loadBuildList();
        scenes.setDeterministic(true);
        scenes.loadNow("Level");
        loader = world->findObjectOfType<platform::SceneLoader>(true);
    }
    platform::SceneManager scenes{*world, CC_TEST_DATA_DIR "/loader"};
    platform::SceneLoader* loader = nullptr;
};

TEST_F(SceneLoaderTest, ShowsItsPanelFillsTheBarAndSwapsTheSceneAtTimeScaleZero) {
    ASSERT_TRUE(loader);
    world->setTimeScale(0);
    platform::Ref<platform::Image> bar = loader->progressBar;
    loader->LoadScene("Next");
    EXPECT_TRUE(world->find("/Loading")->activeInHierarchy());
    EXPECT_FLOAT_EQ(bar->fillAmount, 0) << "every showing starts empty";
    float last = 0;
    // Twenty frames is the upper limit; the loop ends sooner once the active scene is no longer
    // Level.
    for (int k = 0; k < 20 && scenes.activeSceneName() == "Level"; ++k) {
        world->runFrame(1.0 / 60);
        // The bar belongs to the scene being replaced, so the reference is tested before each read
        // and last keeps the final value seen.
        if (bar) {
            EXPECT_GE(bar->fillAmount, last);
            last = bar->fillAmount;
        }
    }
    EXPECT_EQ(scenes.activeSceneName(), "Next");
    EXPECT_GE(last, 0.5f);
}

TEST_F(SceneLoaderTest, ABrokenOrUnknownSceneLeavesTheLevelRunning) {
    loader->LoadScene("Nowhere");
    EXPECT_FALSE(loader->isLoading());
    loader->LoadScene("Broken");
    for (int k = 0; k < 20; ++k) world->runFrame(1.0 / 60);
    EXPECT_EQ(scenes.activeSceneName(), "Level");
    EXPECT_FALSE(loader->isLoading()) << "it can try again";
}

}  // namespace

// The level-selection, achievements and store components as scene data binds them: fields by
// name, and buttons bound to their operations with and without an argument.

#include <gtest/gtest.h>

#include <string>

#include "ads/data.h"
#include "menu/achivements.h"
#include "menu/store_script.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"
#include "tests/menu/menu_parts_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::GameObject;

// Works the panels of the selection scene as a player would: a test stores some progress, switches
// a panel on, presses buttons found by their path, and reads the texts, the stored values and the
// active scene. Progress is stored before the panel opens, because the panel takes its first state
// from it. SetUp clears Data::AdType, a static that would otherwise carry a request code from one
// test into the next.
class SelectionSceneTest : public menutest::MenuPartsFixture {
protected:
    void SetUp() override {
        scenes.loadBuildList();
        scenes.loadNow("Selection");
        Data::AdType = 0;
    }
    GameObject* find(const std::string& path) const {
        GameObject* o = world->find(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    // The lookup's own check only records a failure and still returns null, so the pointer is
    // asserted again here. A failed assertion leaves press alone; the calling test goes on.
    void press(const std::string& path) {
        GameObject* o = find(path);
        ASSERT_TRUE(o);
        auto* button = o->getComponent<platform::Button>();
        ASSERT_TRUE(button) << path;
        button->click();
    }
    std::string textOf(const std::string& path) const { return find(path)->getComponent<platform::Text>()->text; }

    platform::SceneManager scenes{*world, CC_TEST_DATA_DIR "/selection"};
};

TEST_F(SelectionSceneTest, ChoosingTheGroundSeriesAndALevelStartsThatLevel) {
    // With 2 stored, Level2 can be pressed while the button of Level3 stays disabled.
    PrefsManager::SetLevelLocking(2);
    PrefsManager::SetCoinsValue(75);
    find("/LevelSelection")->setActive(true);
    frame();
    EXPECT_TRUE(find("/LevelSelection/Winged")->activeSelf()) << "the stored series of a fresh install";
    EXPECT_EQ(textOf("/LevelSelection/Coins"), "75");

    press("/LevelSelection/Modes/Ground");
    EXPECT_EQ(PrefsManager::GetLevelMode(), 0);
    EXPECT_EQ(PrefsManager::GetGameMode(), "challange");
    EXPECT_TRUE(find("/LevelSelection/Ground")->activeSelf());
    EXPECT_FALSE(find("/LevelSelection/Modes")->activeSelf());
    auto* third = find("/LevelSelection/Ground/Level3")->getComponent<platform::Button>();
    EXPECT_FALSE(third->interactable);

    press("/LevelSelection/Ground/Level2");
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 2);
    EXPECT_EQ(scenes.activeSceneName(), "GamePlayOffroad");
}

TEST_F(SelectionSceneTest, AClaimButtonShowsTheCongratulationAndPays) {
    PrefsManager::SetLevelLocking(5);
    find("/Achievements")->setActive(true);
    EXPECT_TRUE(find("/Achievements/Claim1")->activeSelf());
    EXPECT_EQ(textOf("/Achievements/Badge"), "1");
    press("/Achievements/Claim1");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 200);
    EXPECT_TRUE(find("/Achievements/Congratulation")->activeSelf());
    EXPECT_TRUE(find("/Achievements/Tick1")->activeSelf());
    // The coins are already paid by the click; the prize text is given a second before it has to
    // show the full 200.
    seconds(1);
    EXPECT_EQ(textOf("/Achievements/Congratulation/Prize"), "200");
}

TEST_F(SelectionSceneTest, AnOfferButtonPassesItsOwnNumber) {
    find("/VideoStore")->setActive(true);
    frame();
    EXPECT_EQ(textOf("/VideoStore/progress2"), "0 / 4");
    EXPECT_EQ(textOf("/VideoStore/prize2"), "1200");
    {
        testsupport::LogCapture errors;  // no video controller here
        press("/VideoStore/Offer2");
    }
    EXPECT_EQ(Data::AdType, 6);
    // Stands in for the ad service reporting a watched video. Request code 6 leads to the store,
    // which advances the offer remembered from the press: offer 2 goes from 0 / 4 to 1 / 4 and
    // offer 1 stays at 0 / 2.
    Data::RewardedAdWatched();
    EXPECT_EQ(textOf("/VideoStore/progress2"), "1 / 4");
    EXPECT_EQ(textOf("/VideoStore/progress1"), "0 / 2");
}

}  // namespace

// The first-game highlight: shown, with the loading screen's interstitial off, until the first
// game is over; its text types on real time in the first game only.

#include <gtest/gtest.h>

#include <string>

#include "ads/adscaller_zel.h"
#include "hud/first_time_game.h"
#include "platform/ui/graphic.h"
#include "progress/prefs_manager.h"
#include "tests/hud/hud_results_fixture.h"

namespace {

using platform::GameObject;

// Shows the highlight under both values of the saved first-game flag, 0 for the first game and 1
// once it is over, then checks the typed text. makeHighlight builds the host inactive, so a test
// can set the flag and the starting state before activation acts on them. StartText is called
// separately and looks at the flag again on its own. Tests that store no flag rely on it reading
// as the first game.
class FirstTimeGameTest : public hudtest::HudFixture {
protected:
    FirstTimeGame* makeHighlight(int children) {
        host = world->createObject("Highlight");
        host->setActive(false);
        image = host->addComponent<platform::Image>();
        quietSource(host);
        auto* highlight = host->addComponent<FirstTimeGame>();
        // The text is added later, so Child0 is the host's first child; with no children the text
        // takes that place.
        for (int k = 0; k < children; ++k) kids.push_back(child(host, "Child" + std::to_string(k), k == 1));
        highlight->ChildObject = world->createObject("Extra");
        loadingAd = world->createObject("Loading");
        loadingAd->setActive(false);
        ads = loadingAd->addComponent<Adscaller_Zel>();
        highlight->LoadingAd = loadingAd;
        highlight->ticksound = clip("tick");
        highlight->objectiveText = text(host, "Text");
        highlight->objectiveText->text = "Hi you";
        return highlight;
    }
    GameObject* host = nullptr;
    GameObject* loadingAd = nullptr;
    platform::Image* image = nullptr;
    Adscaller_Zel* ads = nullptr;
    std::vector<GameObject*> kids;
};

TEST_F(FirstTimeGameTest, ShowsOnlyInTheFirstGame) {
    struct Case {
        int flag;
        int children;
    };
    for (const Case c : {Case{0, 2}, Case{0, 0}, Case{1, 2}, Case{1, 0}}) {
        SCOPED_TRACE("flag " + std::to_string(c.flag) + ", " + std::to_string(c.children) + " children");
        PrefsManager::SetFirstTimeGame(c.flag);
        FirstTimeGame* highlight = makeHighlight(c.children);
        // The image and the extra object start opposite to what is expected, so only a real switch
        // on activation passes.
        image->setEnabled(c.flag == 0 ? false : true);
        highlight->ChildObject->setActive(c.flag != 0);
        host->setActive(true);
        const bool first = c.flag == 0;
        EXPECT_EQ(image->enabled(), first);
        EXPECT_EQ(highlight->ChildObject->activeSelf(), first);
        if (c.children > 0) {
            EXPECT_EQ(kids[0]->activeSelf(), first);
            EXPECT_TRUE(kids[1]->activeSelf()) << "only the first child is switched";
        }
        EXPECT_EQ(ads->enabled(), !first) << "no interstitial with the first game's loading screen";
        world->clearScene();
        // makeHighlight appends, so without this kids[0] would still point at a child of the
        // cleared scene.
        kids.clear();
    }
}

TEST_F(FirstTimeGameTest, StartTextTypesOnRealTimeInTheFirstGameOnly) {
    FirstTimeGame* highlight = makeHighlight(0);
    highlight->isTextAnimation = true;
    host->setActive(true);
    // With scaled time stopped, letters can appear only if the typing waits on real time.
    world->setTimeScale(0);
    highlight->StartText();
    EXPECT_EQ(highlight->objectiveText->text, "");
    const double first = realSecondsUntil([&] { return !highlight->objectiveText->text.empty(); });
    EXPECT_GE(first + 1e-9, 1.0) << "a second before the first letter";
    EXPECT_LE(first, 1.0 + 2 * frameTime);
    EXPECT_EQ(highlight->objectiveText->text, "H");
    const double rest = realSecondsUntil([&] { return highlight->objectiveText->text == "Hi you"; });
    EXPECT_GE(rest + 1e-9, 5 * 0.05) << "the other five letters, 0.05 s each";
    // Each wait ends on a frame boundary and so can overrun by up to a frame.
    EXPECT_LE(rest, 5 * (0.05 + frameTime) + frameTime);
    seconds(1);
    // One tick per character, the space included; the extra second shows that no more follow.
    EXPECT_EQ(oneShots("tick"), 6);

    PrefsManager::SetFirstTimeGame(1);
    highlight->objectiveText->text = "Later";
    highlight->StartText();
    seconds(2);
    EXPECT_EQ(highlight->objectiveText->text, "Later");
    EXPECT_EQ(oneShots("tick"), 6);
}

TEST_F(FirstTimeGameTest, StartTextWithoutTheAnimationFlagDoesNothing) {
    FirstTimeGame* highlight = makeHighlight(0);
    host->setActive(true);
    highlight->StartText();
    // Longer than the one-second wait for a first letter, so typing that had started would show.
    seconds(2);
    EXPECT_EQ(highlight->objectiveText->text, "Hi you");
    EXPECT_EQ(oneShots("tick"), 0);
}

}  // namespace

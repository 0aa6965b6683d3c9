// The video-revive offer: the bar drains on scaled time, and when it empties the offer is
// withdrawn once with its message.

#include <gtest/gtest.h>

#include "hud/reviwe_fail.h"
#include "platform/ui/graphic.h"
#include "tests/hud/hud_results_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::GameObject;

// The panel is wired up while inactive, and activating it starts the offer.
class ReviweFailTest : public hudtest::HudFixture {
protected:
    ReviweFail* makePanel() {
        panel = world->createObject("ReviewPanel");
        panel->setActive(false);
        auto* offer = panel->addComponent<ReviweFail>();
        offer->fillngBar = child(panel, "Bar")->addComponent<platform::Image>();
        offer->textLose = text(panel, "Lose");
        // Starts hidden while the content starts visible, so the tests can see the offer show the
        // button and later hide both.
        offer->buttonVieo = child(panel, "Video", false);
        offer->FailPanel = child(panel, "Content");
        return offer;
    }
    GameObject* panel = nullptr;
};

TEST_F(ReviweFailTest, BarEmptiesAfterAboutSevenAndAHalfSecondsAndWithdrawsTheOffer) {
    ReviweFail* offer = makePanel();
    panel->setActive(true);
    EXPECT_FLOAT_EQ(offer->fillngBar->fillAmount, 1);
    EXPECT_TRUE(offer->buttonVieo->activeSelf());
    EXPECT_FALSE(offer->textLose->gameObject().activeSelf());

    // The bar loses 0.13 a second and is empty after 1 / 0.13, about 7.69 s. At 7.6 s some 0.012
    // is left, so the offer still stands.
    seconds(7.6);
    EXPECT_FALSE(offer->isComplete);
    EXPECT_NEAR(offer->fillngBar->fillAmount, 1 - 0.13 * 7.6, 0.005);
    EXPECT_TRUE(offer->buttonVieo->activeSelf());
    // Reaches 7.75 s, past the empty point.
    seconds(0.15);
    EXPECT_TRUE(offer->isComplete);
    EXPECT_FLOAT_EQ(offer->fillngBar->fillAmount, 0) << "never below empty";
    EXPECT_EQ(offer->textLose->text, "You lose chance to Continue Level.");
    EXPECT_TRUE(offer->textLose->gameObject().activeSelf());
    EXPECT_FALSE(offer->buttonVieo->activeSelf());
    EXPECT_FALSE(offer->FailPanel->activeSelf());

    // Withdrawn once: what it hid stays as the game left it afterwards.
    offer->FailPanel->setActive(true);
    offer->buttonVieo->setActive(true);
    seconds(2);
    EXPECT_TRUE(offer->FailPanel->activeSelf());
    EXPECT_TRUE(offer->buttonVieo->activeSelf());
}

TEST_F(ReviweFailTest, AFrozenGameHoldsTheBar) {
    ReviweFail* offer = makePanel();
    panel->setActive(true);
    seconds(1);
    const float held = offer->fillngBar->fillAmount;
    world->setTimeScale(0);
    // Far longer than a full drain, so a bar running on unscaled time would have emptied.
    seconds(20);
    EXPECT_FLOAT_EQ(offer->fillngBar->fillAmount, held);
    EXPECT_FALSE(offer->isComplete);
}

TEST_F(ReviweFailTest, ShowingThePanelAgainMakesANewOffer) {
    ReviweFail* offer = makePanel();
    panel->setActive(true);
    // Long enough for the first offer to run out, so the second opening has to undo a completed
    // withdrawal: the flag, the bar, the button and the message.
    seconds(9);
    ASSERT_TRUE(offer->isComplete);
    panel->setActive(false);
    panel->setActive(true);
    EXPECT_FALSE(offer->isComplete);
    EXPECT_FLOAT_EQ(offer->fillngBar->fillAmount, 1);
    EXPECT_TRUE(offer->buttonVieo->activeSelf());
    EXPECT_FALSE(offer->textLose->gameObject().activeSelf());
    seconds(1);
    EXPECT_LT(offer->fillngBar->fillAmount, 1) << "draining again";
}

TEST_F(ReviweFailTest, HidingThePanelStopsTheBarWhereItIs) {
    ReviweFail* offer = makePanel();
    panel->setActive(true);
    seconds(3);
    panel->setActive(false);
    // Read after hiding; the ten seconds that follow would be enough to empty the bar if it were
    // still draining.
    const float held = offer->fillngBar->fillAmount;
    seconds(10);
    EXPECT_FLOAT_EQ(offer->fillngBar->fillAmount, held);
    EXPECT_FALSE(offer->isComplete);
}

TEST_F(ReviweFailTest, WithoutABarTheOfferStillRunsOut) {
    ReviweFail* offer = makePanel();
    // Removed before the panel opens, so the missing bar is met at the start and reported by its
    // field name.
    offer->fillngBar = nullptr;
    testsupport::LogCapture errors;
    panel->setActive(true);
    EXPECT_TRUE(errors.hasLine({"ReviweFail", "fillngBar"})) << errors.text();
    // The same 7.69 s limit applies, bracketed by 7.6 and 7.8 s, so the remaining time cannot
    // depend on the image's fill.
    seconds(7.6);
    EXPECT_FALSE(offer->isComplete);
    seconds(0.2);
    EXPECT_TRUE(offer->isComplete);
}

}  // namespace

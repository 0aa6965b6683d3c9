// The rotating child: one random child shows, another is picked every 3 s of scaled time, and
// the rotation ends for good when its object is deactivated.

#include <gtest/gtest.h>

#include <set>

#include "hud/show_random_button.h"
#include "tests/hud/hud_results_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::GameObject;

// The rotation is watched from outside, through which children are active.
class ShowRandomButtonTest : public hudtest::HudFixture {
protected:
    // The children are added hidden and before activation, so the component finds them in place
    // when it starts and any visible one is its own choice.
    GameObject* make(int children) {
        GameObject* o = world->createObject("Buttons");
        o->setActive(false);
        o->addComponent<ShowRandomButton>();
        for (int k = 0; k < children; ++k) child(o, "Button" + std::to_string(k), false);
        return o;
    }
    // Returns indexes rather than a count, so a test can tell a change of child from a child that
    // stayed.
    static std::vector<int> showing(GameObject* o) {
        std::vector<int> out;
        for (int k = 0; k < o->transform().childCount(); ++k)
            if (o->transform().child(k)->gameObject().activeSelf()) out.push_back(k);
        return out;
    }
};

TEST_F(ShowRandomButtonTest, OneChildShowsAndEveryThreeSecondsAnotherIsPicked) {
    GameObject* buttons = make(4);
    buttons->setActive(true);
    // One frame lets the first pick happen and sets the start of the three-second periods measured
    // below.
    frame();
    ASSERT_EQ(showing(buttons).size(), 1u);
    std::set<int> seen;
    int changes = 0;
    std::vector<int> last = showing(buttons);
    // Each pass is one period: 2.9 s in which nothing may change, then 0.1 s across the switch.
    // Forty picks among four children make it very unlikely that one never shows.
    for (int period = 0; period < 40; ++period) {
        seconds(2.9);
        EXPECT_EQ(showing(buttons), last) << "held for three seconds";
        seconds(0.1);
        const std::vector<int> now = showing(buttons);
        ASSERT_EQ(now.size(), 1u);
        seen.insert(now[0]);
        // Counts real changes only. A pick may land on the same child again, so the test asks for
        // at least one change, not one per period.
        changes += now != last;
        last = now;
    }
    EXPECT_EQ(seen.size(), 4u) << "every child comes up";
    EXPECT_GT(changes, 0);
}

TEST_F(ShowRandomButtonTest, AFrozenGameHoldsTheRotation) {
    GameObject* buttons = make(3);
    buttons->setActive(true);
    frame();
    const std::vector<int> first = showing(buttons);
    world->setTimeScale(0);
    // Thirty seconds in all, ten periods if the rotation ignored the time scale.
    for (int k = 0; k < 10; ++k) {
        seconds(3);
        EXPECT_EQ(showing(buttons), first);
    }
}

TEST_F(ShowRandomButtonTest, ASingleChildStaysAndADeactivatedRotationDoesNotResume) {
    GameObject* one = make(1);
    one->setActive(true);
    // With one child, the repeated picks have nothing else to choose and must not hide it.
    seconds(10);
    EXPECT_EQ(showing(one), (std::vector<int>{0}));

    GameObject* many = make(3);
    many->setActive(true);
    frame();
    many->setActive(false);
    // Sets a known state by hand, child 2 alone, while the object is off. Ten seconds would hold
    // several picks if the rotation resumed.
    for (int k = 0; k < 3; ++k) many->transform().child(k)->gameObject().setActive(k == 2);
    many->setActive(true);
    seconds(10);
    EXPECT_EQ(showing(many), (std::vector<int>{2})) << "the rotation ran once, at the first start";
}

TEST_F(ShowRandomButtonTest, NoChildrenIsReported) {
    testsupport::LogCapture errors;
    // With no child to pick, the component logs an error under its name when it starts.
    GameObject* none = make(0);
    none->setActive(true);
    frame();
    EXPECT_TRUE(errors.hasLine({"ShowRandomButton", "no children"})) << errors.text();
}

}  // namespace

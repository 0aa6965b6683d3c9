// The one-time hint: the first hint object ever enabled shows its hint; no other ever does.

#include <gtest/gtest.h>

#include "hud/make_active_tutorial.h"
#include "platform/store/store.h"
#include "progress/prefs_manager.h"
#include "tests/hud/hud_results_fixture.h"

namespace {

using platform::GameObject;

// Cases build their hint objects inactive and switch them on themselves, so the moment of enabling
// is under the test's control.
class MakeActiveTutorialTest : public hudtest::HudFixture {
protected:
    // Child 0 is the hint that hintOf reads; child 1 is there to show that its sibling stays
    // hidden.
    GameObject* makeHint(const std::string& name) {
        GameObject* o = world->createObject(name);
        o->setActive(false);
        o->addComponent<MakeActiveTutorial>();
        child(o, "Hint", false);
        child(o, "Other", false);
        return o;
    }
    static GameObject& hintOf(GameObject* o) { return o->transform().child(0)->gameObject(); }
};

TEST_F(MakeActiveTutorialTest, OnlyTheFirstEnabledShowsItsHintOncePerInstall) {
    GameObject* first = makeHint("First");
    GameObject* second = makeHint("Second");
    first->setActive(true);
    EXPECT_TRUE(hintOf(first).activeSelf());
    EXPECT_FALSE(first->transform().child(1)->gameObject().activeSelf());
    // The component leaves its mark in the store under "Tutorial", which is what keeps the second
    // object and later activations quiet.
    EXPECT_EQ(platform::store().getInt("Tutorial", 0), 1);
    EXPECT_EQ(PrefsManager::GetTutorial(), 0) << "the progress store's own tutorial flag is another key";

    second->setActive(true);
    EXPECT_FALSE(hintOf(second).activeSelf());
    // Hidden by hand first, so a visible hint after the off and on could come from nothing but the
    // component.
    hintOf(first).setActive(false);
    first->setActive(false);
    first->setActive(true);
    EXPECT_FALSE(hintOf(first).activeSelf()) << "not even the first one again";
}

TEST_F(MakeActiveTutorialTest, TheTutorialFlagDoesNotStandInForTheHintKey) {
    // Sets the progress flag and leaves the "Tutorial" key alone, so the hint still counts as
    // unseen.
    PrefsManager::SetTutorial(1);
    GameObject* hint = makeHint("Hint");
    hint->setActive(true);
    EXPECT_TRUE(hintOf(hint).activeSelf());
}

TEST_F(MakeActiveTutorialTest, AnInstallThatHasSeenItShowsNothing) {
    // Written before the object is enabled, because the key is consulted on enabling.
    platform::store().setInt("Tutorial", 1);
    GameObject* hint = makeHint("Hint");
    hint->setActive(true);
    EXPECT_FALSE(hintOf(hint).activeSelf());
}

}  // namespace

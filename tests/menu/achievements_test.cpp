// The achievements panel: which claim buttons an opening shows, the badge count, what a claim
// pays and keeps, and what a second opening in the same visit does.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "hud/money_counter_auto.h"
#include "menu/achivements.h"
#include "platform/store/store.h"
#include "progress/prefs_manager.h"
#include "tests/menu/menu_parts_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::GameObject;

class AchievementsTest : public menutest::MenuPartsFixture {
protected:
    // The panel, closed, with its seven claim buttons and ticks hidden as the scene has them.
    void makePanel() {
        panel = world->createObject("Achievements");
        panel->setActive(false);
        panel->addComponent<Achivements>();
        achievements = panel->getComponent<Achivements>();
        achievements->TotalAmounts = text(panel, "Total");
        for (int n = 1; n <= Achivements::kCount; ++n) {
            achievements->Claim.push_back(child(panel, "Claim" + std::to_string(n), false));
            achievements->Tick.push_back(child(panel, "Tick" + std::to_string(n), false));
        }
        GameObject* badge = child(panel, "Badge", false);
        badgeText = badge->addComponent<platform::Text>();
        achievements->AvaliableClaim = badge;
        GameObject* congrats = child(panel, "Congratulation", false);
        counter = congrats->addComponent<MoneyCounterAuto>();
        counter->rewradMoneyText.push_back(text(congrats, "Prize"));
        achievements->congurlationpanel = congrats;
    }
    void open() { panel->setActive(true); }
    void close() { panel->setActive(false); }

    std::set<int> claimable() const {
        std::set<int> out;
        for (int n = 1; n <= Achivements::kCount; ++n)
            if (achievements->Claim[static_cast<size_t>(n - 1)]->activeSelf()) out.insert(n);
        return out;
    }
    bool ticked(int n) const { return achievements->Tick[static_cast<size_t>(n - 1)]->activeSelf(); }
    bool badgeShown() const { return achievements->AvaliableClaim->activeSelf(); }

    GameObject* panel = nullptr;
    Achivements* achievements = nullptr;
    platform::Text* badgeText = nullptr;
    MoneyCounterAuto* counter = nullptr;
};

TEST_F(AchievementsTest, FreshInstallShowsNoClaimAndNoBadge) {
    makePanel();
    open();
    EXPECT_TRUE(claimable().empty());
    EXPECT_FALSE(badgeShown());
    EXPECT_EQ(achievements->claimno, 0);
    EXPECT_EQ(achievements->TotalAmounts->text, "0");
}

TEST_F(AchievementsTest, MilestonesMakeTheirClaimsAvailable) {
    struct Case {
        int counter;
        std::vector<int> owned;
        std::set<int> expected;
    };
    const Case cases[] = {
        {5, {}, {1}},
        {7, {}, {1, 2}},
        {10, {}, {1, 2, 4}},
        {14, {}, {1, 2, 4}},
        {15, {}, {1, 2, 4, 6}},
        {19, {}, {1, 2, 4, 6}},
        {20, {}, {1, 2, 4, 6, 7}},
        {1, {3}, {5}},  // vehicle 3 bought before vehicle 2
        {1, {2, 3}, {3, 5}},
        {1, {4, 6, 11}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("counter " + std::to_string(c.counter) + ", " + std::to_string(c.owned.size()) + " vehicles");
        platform::store().deleteAll();
        resetScene();
        PrefsManager::SetLevelLocking(c.counter);
        for (int v : c.owned) PrefsManager::SetPlayerState(v, 1);
        makePanel();
        open();
        EXPECT_EQ(claimable(), c.expected);
        EXPECT_EQ(achievements->claimno, static_cast<int>(c.expected.size()));
        EXPECT_EQ(badgeShown(), !c.expected.empty());
        if (!c.expected.empty()) {
            EXPECT_EQ(badgeText->text, std::to_string(c.expected.size()));
        }
    }
}

TEST_F(AchievementsTest, AClaimPaysItsPrizeOnceAndIsKept) {
    PrefsManager::SetCoinsValue(100);
    PrefsManager::SetLevelLocking(5);
    makePanel();
    open();
    ASSERT_EQ(claimable(), std::set<int>{1});
    EXPECT_EQ(badgeText->text, "1");
    EXPECT_EQ(achievements->TotalAmounts->text, "100");
    const int before = clicks();

    achievements->L1_Claim();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 300);
    EXPECT_EQ(achievements->TotalAmounts->text, "300");
    EXPECT_EQ(platform::store().getInt("claim1"), 1);
    EXPECT_TRUE(claimable().empty());
    EXPECT_TRUE(ticked(1));
    EXPECT_FALSE(badgeShown());
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(counter->reward, 200) << "the congratulation panel counts the prize";

    // A later visit: a new panel shows the tick, offers nothing and pays nothing.
    resetScene();
    makePanel();
    open();
    EXPECT_TRUE(claimable().empty());
    EXPECT_TRUE(ticked(1));
    EXPECT_FALSE(badgeShown());
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 300);
}

TEST_F(AchievementsTest, EachClaimPaysItsOwnPrizeUnderItsOwnKey) {
    const int prizes[] = {200, 300, 500, 1000, 500, 2000, 2000};
    PrefsManager::SetLevelLocking(20);
    PrefsManager::SetPlayerState(2, 1);
    PrefsManager::SetPlayerState(3, 1);
    makePanel();
    open();
    ASSERT_EQ(claimable().size(), 7u);
    Achivements& a = *achievements;
    const std::function<void()> claims[] = {[&] { a.L1_Claim(); }, [&] { a.L2_Claim(); }, [&] { a.L3_Claim(); },
                                            [&] { a.L4_Claim(); }, [&] { a.L5_Claim(); }, [&] { a.L6_Claim(); },
                                            [&] { a.L7_Claim(); }};
    int coins = 0;
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE("achievement " + std::to_string(n));
        claims[n - 1]();
        coins += prizes[n - 1];
        EXPECT_EQ(PrefsManager::GetCoinsValue(), coins);
        EXPECT_EQ(platform::store().getInt("claim" + std::to_string(n)), 1);
        EXPECT_TRUE(ticked(n));
        EXPECT_EQ(badgeShown(), n < 7);
        if (n < 7) {
            EXPECT_EQ(badgeText->text, std::to_string(7 - n));
        }
    }
}

TEST_F(AchievementsTest, ASecondOpeningKeepsTheButtonsAndCountsOnlyNewMilestonesLessEveryClaim) {
    PrefsManager::SetLevelLocking(10);
    makePanel();
    open();
    ASSERT_EQ(claimable(), (std::set<int>{1, 2, 4}));
    close();
    PrefsManager::SetPlayerState(2, 1);  // bought in the garage during the same visit
    PrefsManager::SetPlayerState(3, 1);
    open();
    EXPECT_EQ(claimable(), (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(achievements->claimno, 2) << "only the two new ones";
    EXPECT_TRUE(badgeShown());
    EXPECT_EQ(badgeText->text, "2");

    achievements->L2_Claim();
    EXPECT_EQ(badgeText->text, "1");
    close();
    open();
    // Nothing new, one ever claimed: the count goes below 0 and the badge keeps what it showed.
    EXPECT_EQ(achievements->claimno, -1);
    EXPECT_TRUE(badgeShown());
    EXPECT_EQ(badgeText->text, "1");
    EXPECT_EQ(claimable(), (std::set<int>{1, 3, 4, 5}));
    EXPECT_TRUE(ticked(2));
}

TEST_F(AchievementsTest, AClaimOnANegativeBalancePaysFromZeroAndNeverPaysTwice) {
    PrefsManager::SetLevelLocking(5);
    PrefsManager::SetCoinsValue(-40);
    makePanel();
    testsupport::LogCapture errors;
    open();
    EXPECT_EQ(achievements->TotalAmounts->text, "0");
    achievements->L1_Claim();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 200);
    achievements->L1_Claim();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 200) << "claimed already";
    EXPECT_TRUE(errors.contains("claim1 is claimed already")) << errors.text();
}

TEST_F(AchievementsTest, APanelWithoutItsPartsStillPaysAndReportsEachPartOnce) {
    PrefsManager::SetLevelLocking(7);
    GameObject* bare = world->createObject("Bare");
    bare->setActive(false);
    auto* a = bare->addComponent<Achivements>();
    testsupport::LogCapture errors;
    bare->setActive(true);
    a->L1_Claim();
    a->L2_Claim();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 500);
    EXPECT_EQ(errors.count("Claim has no entry 0"), 1) << errors.text();
    EXPECT_EQ(errors.count("AvaliableClaim is not set"), 1) << errors.text();
    EXPECT_EQ(errors.count("no MoneyCounterAuto"), 1) << errors.text();
}

}  // namespace

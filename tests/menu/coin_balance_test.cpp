// The balance the menus show and spend: a negative stored count shows as 0 and is reported
// once, and the store keeps what it holds.

#include <gtest/gtest.h>

#include "menu/coin_balance.h"
#include "progress/prefs_manager.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"

namespace {

class CoinBalanceTest : public testsupport::GameWorldFixture {};

TEST_F(CoinBalanceTest, ANegativeStoreShowsZeroAndIsReportedOnce) {
    PrefsManager::SetCoinsValue(250);
    EXPECT_EQ(shownCoinBalance(), 250);
    testsupport::LogCapture errors;
    PrefsManager::SetCoinsValue(-40);
    EXPECT_EQ(shownCoinBalance(), 0);
    EXPECT_EQ(shownCoinBalance(), 0);
    ASSERT_EQ(errors.lines.size(), 1u) << errors.text();
    EXPECT_TRUE(errors.contains("-40")) << errors.text();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), -40);  // nothing stored is changed by looking
}

}  // namespace

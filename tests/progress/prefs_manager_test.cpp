// The progress store's keys, types and defaults, read through the real SQLite store.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/store/store.h"
#include "progress/prefs_manager.h"

namespace {

// Checks that the PrefsManager accessors use the right key, type and default in a real SQLite
// store. Each test works on a database file in its own temporary directory, installed as the
// current store in SetUp. The accessors and the direct store reads both go through that current
// store, so a test can write by one way and check by the other. Calling reopen in between shows
// that a value reached the file.
class PrefsManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time in separate
        // directories.
        dir_ = std::filesystem::temp_directory_path() /
               ("prefs_manager_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run may have left under the same name, so defaults are read from
        // an empty store.
        std::filesystem::remove_all(dir_);
        platform::setStore(platform::Store::open(dir_ / "prefs.db"));
    }
    void TearDown() override {
        // Puts an in-memory store in place first, so the file store is no longer current when its
        // directory is deleted.
        platform::setStore(platform::Store::inMemory());
        std::filesystem::remove_all(dir_);
    }
    // The new store is opened on the same file before it replaces the old one.
    void reopen() { platform::setStore(platform::Store::open(dir_ / "prefs.db")); }
    std::filesystem::path dir_;
};

struct IntAccessor {
    const char* key;
    int defaultValue;
    std::function<int()> get;
    std::function<void(int)> set;
};

// The keys are the exact strings in the database, odd case included. Changing one would make
// existing saves read as the default.
const IntAccessor kIntAccessors[] = {
    {"LEVEL", 1, PrefsManager::GetCurrentLevel, PrefsManager::SetCurrentLevel},
    {"SELECTEDPlayer", 0, PrefsManager::GetSelectedPlayerValue, PrefsManager::SetSelectedPlayerValue},
    {"COINSEARNED", 0, PrefsManager::GetCoinsValue, PrefsManager::SetCoinsValue},
    {"UNLOCKLEVEL", 1, PrefsManager::GetLevelLocking, PrefsManager::SetLevelLocking},
    {"UNLOCKLEVELCITYMODE", 1, PrefsManager::GetCityModeLevelLocking, PrefsManager::SetCityModeLevelLocking},
    {"Quality", 2, PrefsManager::GetGameQuality, PrefsManager::SetGameQuality},
    {"Controls", 0, PrefsManager::GetControlls, PrefsManager::SetControlls},
    {"selectMode", 1, PrefsManager::GetLevelMode, PrefsManager::SetLevelMode},
    {"policy", 0, PrefsManager::GetPrivacyPolicy, PrefsManager::SetPrivacyPolicy},
    {"tutorial", 0, PrefsManager::GetTutorial, PrefsManager::SetTutorial},
    {"UnlockLastjeep", 0, PrefsManager::GetLastJeepUnlock, PrefsManager::SetLastJeepUnlock},
    {"RateUs", 0, PrefsManager::GetRateUs, PrefsManager::SetRateUs},
    {"FirstTimeGame", 0, PrefsManager::GetFirstTimeGame, PrefsManager::SetFirstTimeGame},
    {"ComeForSelection", 0, PrefsManager::GetComeForSelection, PrefsManager::SetComeForSelection},
};

TEST_F(PrefsManagerTest, FreshStoreReadsEveryDefault) {
    for (const IntAccessor& a : kIntAccessors) EXPECT_EQ(a.get(), a.defaultValue) << a.key;
    EXPECT_EQ(PrefsManager::GetGameMode(), "free");
    EXPECT_EQ(PrefsManager::GetSound(), 1.0f);
    EXPECT_EQ(PrefsManager::GetPlayerState(0), 0);
    EXPECT_EQ(PrefsManager::GetPlayerState(12), 0);
}

TEST_F(PrefsManagerTest, EachIntAccessorWritesItsOwnKeyAndSurvivesReopening) {
    int value = 100;
    // Gives the 14 accessors the distinct values 100 to 113, so two that shared a key would
    // overwrite one another and be noticed.
    for (const IntAccessor& a : kIntAccessors) a.set(value++);
    reopen();
    value = 100;
    for (const IntAccessor& a : kIntAccessors) {
        // The fallback of -1 is not among the written values, so a missing key cannot pass.
        EXPECT_EQ(platform::store().getInt(a.key, -1), value) << a.key;
        EXPECT_EQ(a.get(), value) << a.key;
        ++value;
    }
}

TEST_F(PrefsManagerTest, AccessorsStoreValuesUnchangedWithoutClamping) {
    PrefsManager::SetCurrentLevel(-7);
    PrefsManager::SetLevelMode(5);
    PrefsManager::SetSound(0.35f);
    PrefsManager::SetGameMode("challange");
    reopen();
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), -7);
    EXPECT_EQ(PrefsManager::GetLevelMode(), 5);
    EXPECT_EQ(PrefsManager::GetSound(), 0.35f);  // exactly the fraction written
    EXPECT_EQ(platform::store().getFloat("sounds", 9.0f), 0.35f);
    EXPECT_EQ(PrefsManager::GetGameMode(), "challange");
    EXPECT_EQ(platform::store().getString("Mode", ""), "challange");
}

TEST_F(PrefsManagerTest, SetPlayerStateWritesOwnershipThenLastAcquired) {
    PrefsManager::SetPlayerState(4, 0);
    // hasKey tells a stored 0 from a missing key, which would also read as 0 through the accessor.
    EXPECT_TRUE(platform::store().hasKey("player4"));
    EXPECT_EQ(platform::store().getInt("player4", -1), 0);
    // The last acquired number is updated even when the state written is 0.
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), 4);

    PrefsManager::SetPlayerState(12, 1);
    EXPECT_EQ(platform::store().getInt("player12", -1), 1);
    EXPECT_EQ(PrefsManager::GetPlayerState(12), 1);
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), 12);
    EXPECT_EQ(PrefsManager::GetPlayerState(4), 0);
}

TEST_F(PrefsManagerTest, TutorialFlagAndMenuTutorialKeyAreIndependent) {
    PrefsManager::SetTutorial(1);
    // 'tutorial' and 'Tutorial' differ only in case, yet they are separate keys; writing one must
    // not affect the other.
    EXPECT_EQ(platform::store().getInt("Tutorial", 0), 0);
    platform::store().setInt("Tutorial", 1);
    PrefsManager::SetTutorial(0);
    EXPECT_EQ(PrefsManager::GetTutorial(), 0);
    EXPECT_EQ(platform::store().getInt("Tutorial", 0), 1);
}

TEST_F(PrefsManagerTest, ClearedStoreReadsAsFreshInstall) {
    PrefsManager::SetCoinsValue(5000);
    // Uses 0 because the default is 1, so the later read shows that the stored value is really
    // gone.
    PrefsManager::SetLevelMode(0);
    PrefsManager::SetPlayerState(3, 1);
    platform::store().deleteAll();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    EXPECT_EQ(PrefsManager::GetLevelMode(), 1);
    EXPECT_EQ(PrefsManager::GetPlayerState(3), 0);
    // SetPlayerState(3, 1) had set this to 3, so 0 shows that its second write was cleared as
    // well.
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), 0);
}

}  // namespace

// The ad network's settings file: defaults, the file the game ships, refused values (file and
// key named), and that the settings drive the network.

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "ads_test_support.h"
#include "platform/packages/adsdk/ad_settings.h"

namespace {

namespace ads = platform::ads;
namespace fs = std::filesystem;

// Gives each test a folder of its own, named after the test and the process id, so tests running
// side by side do not write over each other's ads.json.
class AdsSettings : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        folder = fs::temp_directory_path() /
                 ("cc_ads_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                  std::to_string(::getpid()));
        // Clears what an interrupted run with the same name may have left; without this an old
        // ads.json could be read as if the test had written it.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // The reverse of the set-up order: the folder goes first, then the base fixture.
        fs::remove_all(folder);
        AdsTest::TearDown();
    }
    // Returns the path of a file that is ready to read: the temporary stream closes at the end of
    // its statement, so the text is on disk before the return. The name is the same each time, so
    // a second call in one test replaces the first file.
    fs::path write(const std::string& text) {
        const fs::path file = folder / "ads.json";
        std::ofstream(file) << text;
        return file;
    }
    fs::path folder;
};

TEST_F(AdsSettings, AnEmptyObjectGivesTheDefaults) {
    const ads::AdSettings s = ads::AdSettings::parse("{}", "x.json");
    EXPECT_EQ(s, ads::AdSettings{});
    EXPECT_EQ(s.fillRatePercent, 100);
    EXPECT_EQ(s.loadLatencySeconds, 0.5);
    EXPECT_EQ(s.videoSeconds, 15);
}

TEST_F(AdsSettings, EveryKeyIsRead) {
    // A latency of 0 is a legal value here, while a negative one is refused further down. The
    // escaped quotes check that the text is unescaped on reading.
    const ads::AdSettings s = ads::AdSettings::load(write(R"({"fillRatePercent": 25.5, "loadLatencySeconds": 0,
        "videoSeconds": 30, "seed": 42, "rewardType": "Fuel", "rewardAmount": 2.5, "houseAdText": "Drive \"safe\""})"));
    EXPECT_EQ(s.fillRatePercent, 25.5);
    EXPECT_EQ(s.loadLatencySeconds, 0);
    EXPECT_EQ(s.videoSeconds, 30);
    EXPECT_EQ(s.seed, 42u);
    EXPECT_EQ(s.rewardType, "Fuel");
    EXPECT_EQ(s.rewardAmount, 2.5);
    EXPECT_EQ(s.houseAdText, "Drive \"safe\"");
}

TEST_F(AdsSettings, TheShippedFileIsAccepted) {
    const ads::AdSettings s = ads::AdSettings::load(fs::path(CC_CONTENT_DIR) / "settings" / "ads.json");
    EXPECT_EQ(s.fillRatePercent, 100);
    EXPECT_EQ(s.loadLatencySeconds, 0.5);
    EXPECT_EQ(s.videoSeconds, 15);
}

TEST_F(AdsSettings, BadValuesAreRefusedNamingTheFileAndTheKey) {
    struct Case {
        const char* json;
        const char* key;
    };
    // The numeric cases sit just outside the ranges: a fill rate of 100 is the default but 101 is
    // refused, and a latency of 0 is read above but -1 is not. In the last two cases the second
    // member is part of the message, because an array and a broken text have no key to name. A
    // misspelt key is an error too, so it cannot silently leave a default in place.
    for (const Case& c : {Case{R"({"fillRatePercent": 101})", "fillRatePercent"},
                          Case{R"({"fillRatePercent": -0.5})", "fillRatePercent"},
                          Case{R"({"fillRatePercent": "50"})", "fillRatePercent"},
                          Case{R"({"loadLatencySeconds": -1})", "loadLatencySeconds"},
                          Case{R"({"loadLatencySeconds": 61})", "loadLatencySeconds"},
                          Case{R"({"videoSeconds": 0})", "videoSeconds"},
                          Case{R"({"videoSeconds": null})", "videoSeconds"},
                          Case{R"({"seed": -3})", "seed"}, Case{R"({"seed": 1.5})", "seed"},
                          Case{R"({"rewardType": 3})", "rewardType"},
                          Case{R"({"rewardAmount": -1})", "rewardAmount"},
                          Case{R"({"houseAdText": ["a"]})", "houseAdText"},
                          Case{R"({"fillrate": 50})", "fillrate"},
                          Case{R"([1, 2])", "must be a JSON object"},
                          Case{R"({"videoSeconds": 3,)", "not valid JSON"}}) {
        SCOPED_TRACE(c.json);
        const fs::path file = write(c.json);
        try {
            ads::AdSettings::load(file);
            // This records the failure without leaving the loop, so the remaining cases still run.
            // An exception of another type would escape the catch and fail the test.
            ADD_FAILURE() << "accepted";
        } catch (const ads::AdSettingsError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(file.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.key), std::string::npos) << what;
        }
    }
}

TEST_F(AdsSettings, AtStartAMissingFileGivesTheDefaultsAndABadOneTooWithAnError) {
    EXPECT_EQ(ads::AdSettings::loadOrDefaults(folder / "absent.json"), ads::AdSettings{});
    // A missing file is a normal start, noted as information; a file that is present but refused
    // is an error.
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(infos.contains("absent.json"));

    // The valid latency comes before the bad fill rate, so a loader that applied values as it read
    // them would return 2 instead of 0.5.
    const fs::path bad = write(R"({"loadLatencySeconds": 2, "fillRatePercent": 300})");
    EXPECT_EQ(ads::AdSettings::loadOrDefaults(bad), ads::AdSettings{}) << "nothing of a refused file is used";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ads.json"), std::string::npos);
    EXPECT_NE(errors[0].find("fillRatePercent"), std::string::npos);
}

TEST_F(AdsSettings, TheSameSeedGivesTheSameFillsAndTheRateSetsTheirShare) {
    // Runs 200 loads with one seed and returns one character per answer, F for a fill and - for a
    // failure. With no latency a single frame is enough for each answer. The ad is declared after
    // the string its handlers write to, so it is destroyed first.
    auto outcomes = [&](uint64_t seed) {
        ads::AdSettings s = testSettings();
        s.fillRatePercent = 50;
        s.loadLatencySeconds = 0;
        s.seed = seed;
        start(s, true);
        std::string out;
        ads::InterstitialAd ad("inter");
        ad.OnAdLoaded += [&] { out += 'F'; };
        ad.OnAdFailedToLoad += [&](const std::string&) { out += '-'; };
        for (int k = 0; k < 200; ++k) {
            ad.LoadAd({});
            frame();
        }
        return out;
    };
    const std::string first = outcomes(7);
    // One answer for each load; without this, two empty strings would pass the comparison below.
    ASSERT_EQ(first.size(), 200u);
    EXPECT_EQ(outcomes(7), first);
    EXPECT_NE(outcomes(8), first);
    const auto fills = std::count(first.begin(), first.end(), 'F');
    // At 50 percent about 100 of 200 loads fill, with a standard deviation near 7, so the bounds
    // lie about four deviations away. The seed is fixed, so the result does not vary from run to
    // run.
    EXPECT_GT(fills, 70);
    EXPECT_LT(fills, 130);
}

TEST_F(AdsSettings, TheLatencyAndVideoLengthComeFromTheSettings) {
    ads::AdSettings s = testSettings();
    s.loadLatencySeconds = 2;
    s.videoSeconds = 7;
    start(s, true);
    ads::RewardedAd ad("video");
    journal->watch(ad);
    ad.LoadAd({});
    // One frame short of the two seconds nothing may have been reported. Together with the check
    // at 2 s this pins the latency to a single frame.
    runUntil(2 - kFrame);
    EXPECT_TRUE(journal->notes.empty());
    runUntil(2);
    ASSERT_EQ(journal->names(), adstest::Names{"loaded"});
    ad.Show();
    // The seven seconds count from Show, not from the load.
    runFor(7 - kFrame);
    EXPECT_FALSE(infos.contains("the reward is earned"));
    frame();
    EXPECT_TRUE(infos.contains("the reward is earned")) << "the video lasts the seven seconds set";
}

}  // namespace

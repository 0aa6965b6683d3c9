// The main menu: the stored settings applied at its start, the settings and sound switch, the
// dialogs and links, the road into a game, the daily prizes, the 50-coin message, and the
// rating dialog with the prompt that opens it.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_network_zel.h"
#include "menu/dog_selection_manager.h"
#include "menu/main_menu_manager.h"
#include "menu/rate_us_handler.h"
#include "menu/rate_us_prompt.h"
#include "menu/sound_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_info.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/packages/adsdk/ad_network_service.h"
#include "platform/packages/daily/daily_rewards.h"
#include "platform/store/store.h"
#include "platform/system/app_settings.h"
#include "platform/system/application.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"
#include "tests/support/audible_world_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::Application;
using platform::GameObject;
using testsupport::LogCapture;

// Part of the line logged when a mode choice finds no garage to hand on to. The tests count its
// occurrences to tell whether the choice got that far.
constexpr const char* kNoGarage = "no DogSelectionManager.instance";

// Builds a menu scene by hand around a lasting sound manager. Links land in `opened` and sounds in
// the recording, so tests can check both. A test may open and leave the menu several times, which
// imitates returning to the menu scene with the same store.
class MainMenuTest : public testsupport::AudibleWorldFixture {
protected:
    void SetUp() override {
        // Takes the place of the system's opener, so no browser starts during a test. The last
        // argument is the page, and returning true reports the opening as successful. The lambda
        // captures this fixture, which is why TearDown has to remove it.
        Application::setOpener([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        // The quit request, quality level and listener volume belong to the whole process and not
        // to the world, so a value left by an earlier test would still be there.
        Application::clearQuitRequest();
        Application::SetQualityLevel(0);
        platform::AudioListener::volume = 1.0f;
        world->setTimeScale(1);
        makeSoundManager();
    }
    void TearDown() override {
        AudibleWorldFixture::TearDown();
        // The opener points into this fixture and the two banners are static, so without these
        // lines they would outlast the test and reach the next one.
        Application::setOpener(nullptr);
        Application::clearQuitRequest();
        AdNetwork_Zel::bannerView.reset();
        AdNetwork_Zel::rectBannerView.reset();
    }

    // The menu's panels start hidden.
    GameObject* child(GameObject* parent, const std::string& name, bool active = false) {
        return AudibleWorldFixture::child(parent, name, active);
    }
    // Holds 8000 samples at a rate of 8000 on one channel, which is one second of sound. The
    // vector owns the clip through a unique_ptr, so the returned pointer stays valid when later
    // clips make the vector grow.
    platform::AudioClip* clip(const std::string& name) {
        clips.push_back(std::make_unique<platform::AudioClip>(
            name, platform::ClipSamples{8000, 1, std::vector<float>(8000, 0.1f)}));
        return clips.back().get();
    }
    // Playing on awake is switched off so that enabling a source adds no play of its own and the
    // counts reflect what the menu code asks for.
    static platform::AudioSource* quietSource(GameObject* o) {
        auto* s = o->addComponent<platform::AudioSource>();
        s->playOnAwake = false;
        return s;
    }

    // The start-up scene's sound manager: music on its own source, effects on its first child.
    void makeSoundManager() {
        GameObject* o = world->createObject("Sounds");
        // Kept inactive until sources and clips are in place. Instance is checked straight after
        // activation, so the manager has to register itself then and not in a later frame.
        o->setActive(false);
        o->setTag("SoundManager");
        music = quietSource(o);
        GameObject* fx = child(o, "Effects", true);
        effects = quietSource(fx);
        auto* sounds = o->addComponent<SoundManager>();
        sounds->resource = fx;
        sounds->menuSound = clip("menu_music");
        sounds->click = clip("click");
        o->setActive(true);
        ASSERT_EQ(SoundManager::Instance.get(), sounds);
    }

    // A menu scene with every part the controller names, not yet active.
    MainMenuManager* makeMenu() {
        root = world->createObject("Menu");
        root->setActive(false);
        m = root->addComponent<MainMenuManager>();
        m->soundOn = child(root, "SoundOn");
        // The off button starts visible and the on button hidden, which is the picture for sound
        // that is on. MuteEvent swaps the two and UnMuteEvent swaps them back.
        m->soundOff = child(root, "SoundOff", true);
        m->ExitDialog = child(root, "ExitDialog");
        m->settingPannel = child(root, "Settings");
        m->Modes = child(root, "Modes");
        m->rewarded = child(root, "Rewarded");
        // The controller has no field for this text. The message is placed as the first child of
        // the rewarded panel, and the test keeps its own pointer to read what was written.
        message = child(m->rewarded.get(), "Message", true)->addComponent<platform::Text>();
        m->volume_value = child(root, "Volume", true)->addComponent<platform::Slider>();
        m->CoinText = child(root, "Coins", true)->addComponent<platform::Text>();
        m->lMark = child(root, "Low");
        m->MMark = child(root, "Medium");
        m->HMark = child(root, "High");
        m->arrow = child(root, "Arrow");
        m->stering = child(root, "Wheel");
        m->tild = child(root, "Tilt");
        m->ModeSelection = child(root, "ModeSelection");
        m->PrivacyDialog = child(root, "Privacy");
        // The two button groups have no fields either. They sit under the dialog's first child,
        // FirstTime before Again, and Event_Privacy has to switch from one to the other.
        GameObject* groups = child(m->PrivacyDialog.get(), "Buttons", true);
        firstGroup = child(groups, "FirstTime", true);
        againGroup = child(groups, "Again");
        m->dailyreward = child(root, "Daily");
        return m;
    }
    // Opens the menu: it enables now and starts before the next frame.
    MainMenuManager* openMenu() {
        makeMenu();
        root->setActive(true);
        frame();
        return m;
    }
    // Leaves the menu scene; the sound manager stays.
    void leaveMenu() {
        world->clearScene();
        world->flushDestroyed();
    }

    // An unset reference counts as hidden, so marks() can also be used on a menu whose parts are
    // missing.
    static bool on(const platform::Ref<GameObject>& o) { return o && o->activeSelf(); }
    // Packs six marks into one string: low, medium and high quality, a space, then arrow, wheel
    // and tilt. "-M- A--" means medium quality with arrows, and a second mark left on in a group
    // shows up at once.
    static std::string marks(const MainMenuManager& menu) {
        return std::string(on(menu.lMark) ? "L" : "-") + (on(menu.MMark) ? "M" : "-") +
               (on(menu.HMark) ? "H" : "-") + " " + (on(menu.arrow) ? "A" : "-") +
               (on(menu.stering) ? "S" : "-") + (on(menu.tild) ? "T" : "-");
    }

    std::vector<std::unique_ptr<platform::AudioClip>> clips;
    platform::AudioSource* music = nullptr;
    platform::AudioSource* effects = nullptr;
    std::vector<std::string> opened;
    GameObject* root = nullptr;
    MainMenuManager* m = nullptr;
    platform::Text* message = nullptr;
    GameObject* firstGroup = nullptr;
    GameObject* againGroup = nullptr;
};

// ---------------------------------------------------------------- menu start

TEST_F(MainMenuTest, StartAppliesWhatTheStoreHolds) {
    struct Case {
        const char* what;
        std::function<void()> store;
        bool daily, privacy;
        const char* marks;
        float volume;
        int quality;
        const char* coins;
    };
    // The daily panel follows the first-time flag and the privacy dialog follows the accepted
    // policy. The third row sets neither, so it keeps the fresh install's panels while quality 0
    // and scheme 1 change both marks.
    const Case cases[] = {
        {"fresh install", [] {}, false, true, "-M- A--", 1.0f, 2, "0"},
        {"returning player",
         [] {
             PrefsManager::SetFirstTimeGame(1);
             PrefsManager::SetPrivacyPolicy(1);
             PrefsManager::SetGameQuality(5);
             PrefsManager::SetControlls(2);
             PrefsManager::SetSound(0.35f);
             PrefsManager::SetCoinsValue(740);
         },
         true, false, "--H --T", 0.35f, 5, "740"},
        {"low quality, wheel, policy still open",
         [] {
             PrefsManager::SetGameQuality(0);
             PrefsManager::SetControlls(1);
         },
         false, true, "L-- -S-", 1.0f, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::store().deleteAll();
        c.store();
        // Time scale 0 and a sleeping screen are the opposite of what is expected later, so the
        // checks for 1 and true prove that the menu's start has set them.
        world->setTimeScale(0);
        Application::setNeverSleep(false);
        // Cleared before the menu opens, so the single play of menu music and the absence of
        // clicks refer to this start alone.
        recording->clearEvents();
        openMenu();
        EXPECT_EQ(MainMenuManager::instance.get(), m);
        EXPECT_EQ(on(m->dailyreward), c.daily);
        EXPECT_EQ(on(m->PrivacyDialog), c.privacy);
        EXPECT_EQ(marks(*m), c.marks);
        EXPECT_FLOAT_EQ(m->volume_value->value, c.volume);
        EXPECT_FLOAT_EQ(platform::AudioListener::volume, c.volume);
        EXPECT_EQ(Application::qualityLevel(), c.quality);
        EXPECT_EQ(m->CoinText->text, c.coins);
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
        EXPECT_TRUE(Application::neverSleep());
        EXPECT_FALSE(m->isStart);
        EXPECT_EQ(plays("menu_music"), 1);
        EXPECT_EQ(plays("click"), 0) << "applying the stored settings makes no click";
        leaveMenu();
    }
}

TEST_F(MainMenuTest, CoinTextFollowsTheStoreEachFrameAndShowsADebtAsZero) {
    openMenu();
    // The menu is already running when the balance changes, so the text must be refreshed by the
    // next frame and not just at the start.
    PrefsManager::SetCoinsValue(1234);
    frame();
    EXPECT_EQ(m->CoinText->text, "1234");
    LogCapture errors;
    PrefsManager::SetCoinsValue(-40);
    frame();
    EXPECT_EQ(m->CoinText->text, "0");
}

TEST_F(MainMenuTest, EnablingTheMenuHidesBothBanners) {
    platform::ads::AdSettings settings;
    settings.loadLatencySeconds = 0.1;
    platform::ads::AdNetworkService::install(*world, settings, true);
    AdNetwork_Zel::RequestBanner();
    AdNetwork_Zel::RectbannerShow();
    // Each banner needs 0.1 seconds to load, so 0.3 is enough for both. They are asserted to be
    // showing first, otherwise the hidden state after opening the menu would prove nothing.
    seconds(0.3);
    ASSERT_TRUE(AdNetwork_Zel::bannerView->isShowing());
    ASSERT_TRUE(AdNetwork_Zel::rectBannerView->isShowing());
    openMenu();
    seconds(0.1);
    EXPECT_FALSE(AdNetwork_Zel::bannerView->isShowing());
    EXPECT_FALSE(AdNetwork_Zel::rectBannerView->isShowing());
}

// ---------------------------------------------------------------- settings and sound

TEST_F(MainMenuTest, EveryButtonClicksOnceWhenPressedLater) {
    // The name is kept beside the call so that a failure in the shared loop says which button it
    // was.
    struct Press {
        const char* op;
        std::function<void(MainMenuManager&)> run;
    };
    const Press presses[] = {
        {"SetGraphicQuality(0)", [](MainMenuManager& x) { x.SetGraphicQuality(0); }},
        {"SetGraphicQuality(1)", [](MainMenuManager& x) { x.SetGraphicQuality(1); }},
        {"SetControlls(1)", [](MainMenuManager& x) { x.SetControlls(1); }},
        {"SetControlls(7)", [](MainMenuManager& x) { x.SetControlls(7); }},
        {"UnMuteEvent", [](MainMenuManager& x) { x.UnMuteEvent(); }},
        {"ShowSettingsPanel", [](MainMenuManager& x) { x.ShowSettingsPanel(); }},
        {"BackfromSettingPannel", [](MainMenuManager& x) { x.BackfromSettingPannel(); }},
        {"Event_VisitWebsite", [](MainMenuManager& x) { x.Event_VisitWebsite(); }},
        {"AcceptPolicy", [](MainMenuManager& x) { x.AcceptPolicy(); }},
        {"QuitBtnEvent", [](MainMenuManager& x) { x.QuitBtnEvent(); }},
        {"No", [](MainMenuManager& x) { x.No(); }},
        {"MoreGamesEvent", [](MainMenuManager& x) { x.MoreGamesEvent(); }},
        {"RateUsButtonEvent", [](MainMenuManager& x) { x.RateUsButtonEvent(); }},
        {"PlayButtonClick", [](MainMenuManager& x) { x.PlayButtonClick(); }},
        {"ShowModeSelection", [](MainMenuManager& x) { x.ShowModeSelection(); }},
        {"FreeMode", [](MainMenuManager& x) { x.FreeMode(); }},
        {"ChallangeMode(1)", [](MainMenuManager& x) { x.ChallangeMode(1); }},
        {"ChallangeMode(2)", [](MainMenuManager& x) { x.ChallangeMode(2); }},
        {"CloseAds", [](MainMenuManager& x) { x.CloseAds(x.settingPannel.get()); }},
        {"PlayOneShot", [](MainMenuManager& x) { x.PlayOneShot(); }},
        {"ClickSound", [](MainMenuManager& x) { x.ClickSound(); }},
        {"ButtonSound", [](MainMenuManager& x) { x.ButtonSound(); }},
    };
    openMenu();
    // One menu serves the whole table, so panels opened by one press stay as they are for the
    // next. The recording is cleared before each press to count that press alone. Values that
    // match nothing, such as scheme 7 or series 2, must still click once.
    for (const Press& p : presses) {
        recording->clearEvents();
        p.run(*m);
        frame();
        EXPECT_EQ(plays("click"), 1) << p.op;
    }
    recording->clearEvents();
    // These four run as part of other operations or from the slider. A click of their own would
    // sound on top of the click of the button that led to them.
    m->ModeSelected(0);
    m->SettingVolume();
    m->offitagain();
    m->ShowPrivacyDialog();
    frame();
    EXPECT_EQ(plays("click"), 0) << "operations the code calls make no click of their own";
}

TEST_F(MainMenuTest, QualityAndSchemeMarksFollowOnlyTheirOwnValues) {
    struct Case {
        const char* what;
        std::function<void(MainMenuManager&)> press;
        const char* marks;
        int storedQuality, engineQuality, storedScheme;
    };
    // The menu opens on an empty store with medium quality and arrows, so the half of the marks
    // that a press does not concern must stay "-M-" or "A--". Quality 1 shows the medium mark and
    // scheme 3 the arrow, yet 1 and 3 are what gets stored.
    const Case cases[] = {
        {"high", [](MainMenuManager& x) { x.SetGraphicQuality(5); }, "--H A--", 5, 5, 0},
        {"low", [](MainMenuManager& x) { x.SetGraphicQuality(0); }, "L-- A--", 0, 0, 0},
        {"a level without a mark", [](MainMenuManager& x) { x.SetGraphicQuality(1); }, "-M- A--", 1,
         1, 0},
        {"tilt", [](MainMenuManager& x) { x.SetControlls(2); }, "-M- --T", 2, 2, 2},
        {"a scheme without a mark", [](MainMenuManager& x) { x.SetControlls(3); }, "-M- A--", 2, 2,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::store().deleteAll();
        openMenu();
        c.press(*m);
        EXPECT_EQ(marks(*m), c.marks);
        EXPECT_EQ(PrefsManager::GetGameQuality(), c.storedQuality);
        EXPECT_EQ(Application::qualityLevel(), c.engineQuality);
        EXPECT_EQ(PrefsManager::GetControlls(), c.storedScheme);
        leaveMenu();
    }
}

TEST_F(MainMenuTest, MuteLastsIntoTheNextMenuAndUnmuteBringsSoundBack) {
    openMenu();
    // Not cleared again in this test, so the single click counted at the end covers the mute, the
    // second menu's start and the unmute together.
    recording->clearEvents();
    m->MuteEvent();
    EXPECT_FALSE(music->enabled());
    EXPECT_FALSE(effects->enabled());
    EXPECT_TRUE(on(m->soundOn));
    EXPECT_FALSE(on(m->soundOff));
    EXPECT_FLOAT_EQ(PrefsManager::GetSound(), 0);

    // The sound manager survives this with both sources still disabled. The new menu takes its
    // zero volume from the store, and UnMuteEvent has to repair both: the sources and the stored
    // value.
    leaveMenu();
    openMenu();
    EXPECT_FLOAT_EQ(platform::AudioListener::volume, 0);
    EXPECT_FLOAT_EQ(m->volume_value->value, 0);

    m->UnMuteEvent();
    frame();
    EXPECT_TRUE(music->enabled());
    EXPECT_TRUE(effects->enabled());
    EXPECT_FALSE(on(m->soundOn));
    EXPECT_TRUE(on(m->soundOff));
    EXPECT_FLOAT_EQ(PrefsManager::GetSound(), 1);
    EXPECT_EQ(plays("click"), 1);
}

TEST_F(MainMenuTest, TheSliderSetsTheMasterVolumeAndStoresItAsItIs) {
    openMenu();
    // Bound by name, as the scene binds it.
    m->volume_value->onValueChanged.bindings.push_back(
        {platform::Ref<platform::Object>(m), "SettingVolume", {}, false});
    // Goes through setValue because the bound operation has to run on the change; the volume and
    // the stored sound are checked right after it, without a frame.
    m->volume_value->setValue(0.35f);
    EXPECT_FLOAT_EQ(platform::AudioListener::volume, 0.35f);
    EXPECT_FLOAT_EQ(PrefsManager::GetSound(), 0.35f);
}

// ---------------------------------------------------------------- dialogs and links

TEST_F(MainMenuTest, PrivacyPolicyAcceptedStaysAcceptedAndCanBeReopened) {
    openMenu();
    ASSERT_TRUE(on(m->PrivacyDialog));
    m->AcceptPolicy();
    EXPECT_FALSE(on(m->PrivacyDialog));
    EXPECT_EQ(PrefsManager::GetPrivacyPolicy(), 1);

    leaveMenu();
    openMenu();
    EXPECT_FALSE(on(m->PrivacyDialog)) << "an accepted policy is not asked again";
    // Clears the music played by the second menu's start, so the one play counted below belongs to
    // Event_Privacy.
    recording->clearEvents();
    m->Event_Privacy();
    frame();
    EXPECT_TRUE(on(m->PrivacyDialog));
    // Reopening from the settings shows the Again group in place of the FirstTime group, which was
    // the visible one when the menu was built.
    EXPECT_FALSE(firstGroup->activeSelf());
    EXPECT_TRUE(againGroup->activeSelf());
    EXPECT_EQ(plays("menu_music"), 1) << "the menu music starts again";
}

TEST_F(MainMenuTest, LinksOpenTheirPagesAndQuitAsksFirst) {
    const platform::AppSettings& app = platform::appSettings();
    openMenu();
    m->MoreGamesEvent();
    m->RateUsButtonEvent();
    m->Event_VisitWebsite();
    // The order is that of the three calls above. The store page is the prefix joined with the
    // package id, so a missing part or a swapped link fails the comparison.
    const std::vector<std::string> pages = {app.developerPage, app.storePagePrefix + app.packageId,
                                            app.privacyPolicy};
    EXPECT_EQ(opened, pages);

    m->QuitBtnEvent();
    EXPECT_TRUE(on(m->ExitDialog));
    m->No();
    EXPECT_FALSE(on(m->ExitDialog));
    // Quitting is a recorded request here and does not end the process, so it can be checked that
    // the dialog and No leave it unset and that Yes sets it.
    EXPECT_FALSE(Application::quitRequested());
    m->Yes();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MainMenuTest, PanelButtonsShowAndHideTheirPanels) {
    openMenu();
    m->ShowSettingsPanel();
    EXPECT_TRUE(on(m->settingPannel));
    m->BackfromSettingPannel();
    EXPECT_FALSE(on(m->settingPannel));
    m->ShowModeSelection();
    EXPECT_TRUE(on(m->Modes));
    m->PlayButtonClick();
    EXPECT_TRUE(on(m->ModeSelection));
    m->CloseAds(m->ModeSelection.get());
    EXPECT_FALSE(on(m->ModeSelection));
    // There is no result to check: the call has to return without using the null panel.
    m->CloseAds(nullptr);  // a button bound without its panel
}

// ---------------------------------------------------------------- the road into a game

TEST_F(MainMenuTest, ModeChoiceStoresTheModeAndHandsOnToTheGarage) {
    struct Case {
        const char* what;
        std::function<void(MainMenuManager&)> press;
        bool stored;
        const char* mode;
        int series;
    };
    // Series 0 and 1 exist, and the values 2 and -1 lie directly outside that range on either
    // side. For those the menu must write neither key and must not go on to the garage.
    const Case cases[] = {
        {"free drive", [](MainMenuManager& x) { x.FreeMode(); }, true, "free", 1},
        {"ground missions", [](MainMenuManager& x) { x.ChallangeMode(0); }, true, "challange", 0},
        {"winged missions", [](MainMenuManager& x) { x.ChallangeMode(1); }, true, "challange", 1},
        {"no such series", [](MainMenuManager& x) { x.ChallangeMode(2); }, false, "", 0},
        {"below the series", [](MainMenuManager& x) { x.ChallangeMode(-1); }, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::store().deleteAll();
        openMenu();
        m->Modes->setActive(true);
        // Starts after the menu is open so that only lines from the press are counted. A valid
        // choice is stored even though no garage answers, and leaves one line; a refused choice
        // leaves none.
        LogCapture errors;
        c.press(*m);
        if (c.stored) {
            EXPECT_EQ(PrefsManager::GetGameMode(), c.mode);
            EXPECT_EQ(PrefsManager::GetLevelMode(), c.series);
            EXPECT_EQ(errors.count(kNoGarage), 1) << "no garage in this scene: one line\n"
                                                  << errors.text();
        } else {
            EXPECT_FALSE(platform::store().hasKey("Mode"));
            EXPECT_FALSE(platform::store().hasKey("selectMode"));
            EXPECT_TRUE(errors.empty()) << errors.text();
        }
        leaveMenu();
    }

    // With a garage in the scene the choice reaches it: the second series skips the showroom
    // and drives vehicle 0.
    openMenu();
    GameObject* garage = world->createObject("Garage");
    DogSelectionManager::instance = garage->addComponent<DogSelectionManager>();
    // Vehicle 3 is chosen first so that the later 0 is a visible change made by the garage and not
    // the default of an empty store.
    PrefsManager::SetSelectedPlayerValue(3);
    LogCapture errors;
    m->ChallangeMode(1);
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 0);
    m->FreeMode();
    EXPECT_EQ(errors.count(kNoGarage), 0) << errors.text();
    EXPECT_FALSE(on(m->Modes));
    // The instance is static and would otherwise still refer to this garage in the tests that
    // expect none.
    DogSelectionManager::instance = nullptr;
}

// ---------------------------------------------------------------- prizes

TEST_F(MainMenuTest, EachClaimedDayPaysItsPrize) {
    struct Case {
        int day;
        int coins;    // after a claim on 500
        int vehicle;  // owned afterwards, -1 for none
    };
    // Days 1, 2, 4 and 6 add 1000, 2000, 10000 and 25000 coins to the 500. Days 3, 5 and 7 leave
    // the coins alone and give vehicles 2, 6 and 11. Days outside 1 to 7 give nothing.
    const Case cases[] = {{1, 1500, -1}, {2, 2500, -1},  {3, 500, 2},  {4, 10500, -1},
                          {5, 500, 6},   {6, 25500, -1}, {7, 500, 11}, {0, 500, -1},
                          {8, 500, -1},  {-3, 500, -1}};
    openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        platform::store().deleteAll();
        PrefsManager::SetCoinsValue(500);
        // The prize arrives through the event and not through a direct Claim call, so this also
        // covers the menu's subscription, which stays in place while the store is emptied for each
        // case.
        platform::DailyRewards::onClaimPrize.raise(c.day);
        EXPECT_EQ(PrefsManager::GetCoinsValue(), c.coins);
        // All three prize vehicles are checked on each day, so a prize that gives the wrong
        // vehicle, or a second one, is noticed too.
        for (int v : {2, 6, 11})
            EXPECT_EQ(PrefsManager::GetPlayerState(v), v == c.vehicle ? 1 : 0) << v;
        EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), c.vehicle < 0 ? 0 : c.vehicle)
            << "the garage opens on it";
    }
}

TEST_F(MainMenuTest, ClaimingTwicePaysTwiceButAVehicleIsOwnedOnce) {
    openMenu();
    PrefsManager::SetCoinsValue(300);
    platform::DailyRewards::onClaimPrize.raise(3);
    platform::DailyRewards::onClaimPrize.raise(3);
    EXPECT_EQ(PrefsManager::GetPlayerState(2), 1);
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), 2);
    // The vehicle day has no coin value, even when the vehicle is owned already. The two coin
    // claims that follow add up normally: 300 + 1000 + 1000 = 2300.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 300);
    platform::DailyRewards::onClaimPrize.raise(1);
    platform::DailyRewards::onClaimPrize.raise(1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 2300);
}

TEST_F(MainMenuTest, OnlyAnEnabledMenuHearsClaims) {
    openMenu();
    // A disabled menu must have left the event. When it is enabled again it must join once: two
    // subscriptions would pay 2000 for the single claim.
    root->setActive(false);
    platform::DailyRewards::onClaimPrize.raise(1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    root->setActive(true);
    platform::DailyRewards::onClaimPrize.raise(1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000) << "one subscription, paid once";
    leaveMenu();
    platform::DailyRewards::onClaimPrize.raise(1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
    // A destroyed menu that stayed in the list would be called on the next claim, so the list has
    // to be empty after leaving.
    EXPECT_EQ(platform::DailyRewards::onClaimPrize.size(), 0u);
}

TEST_F(MainMenuTest, PrizesAddToTheShownBalanceAndStopAtTheTop) {
    openMenu();
    LogCapture errors;
    // Day 1 on a balance of -40 gives 1000 and not 960, because the negative balance counts as 0
    // before the prize is added.
    PrefsManager::SetCoinsValue(-40);
    m->Claim(1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000) << "a debt the menu shows as 0 is paid on as 0";
    // Day 6 adds 25000 where there is room for 100, which would overflow an int. The sum has to
    // stop at the largest int, and the 50 coins added afterwards must leave it there.
    PrefsManager::SetCoinsValue(std::numeric_limits<int>::max() - 100);
    m->Claim(6);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), std::numeric_limits<int>::max());
    m->RewardedToUser();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), std::numeric_limits<int>::max());
}

TEST_F(MainMenuTest, FiftyCoinMessageShowsForTwoSeconds) {
    openMenu();
    PrefsManager::SetCoinsValue(120);
    m->RewardedToUser();
    EXPECT_EQ(message->text, "You are rewarded 50 Coins.");
    EXPECT_TRUE(on(m->rewarded));
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 170);
    // The two waits lie on either side of the two-second limit: the message is still up at 1.95
    // seconds and gone at 2.05. The coins are paid at once and do not wait for it to close.
    seconds(1.95);
    EXPECT_TRUE(on(m->rewarded));
    seconds(0.1);
    EXPECT_FALSE(on(m->rewarded));
    EXPECT_EQ(m->CoinText->text, "170");
}

// ---------------------------------------------------------------- what the scene binds

TEST_F(MainMenuTest, SceneDataReachesTheFieldsInOrderAndTheOpsByName) {
    const platform::TypeInfo* type = platform::registry().find("MainMenuManager");
    ASSERT_TRUE(type);
    std::vector<std::string> fields;
    for (const platform::FieldInfo& f : type->fields) fields.push_back(f.name);
    // Compared as a whole list, so a field that is added, renamed or moved in the type's
    // registration fails here. That matters because scene data reaches the fields through this
    // table.
    const std::vector<std::string> declared = {
        "soundOn",       "soundOff",     "ExitDialog",    "settingPannel", "Modes",
        "rewarded",      "volume_value", "CoinText",      "instance",      "lMark",
        "MMark",         "HMark",        "arrow",         "stering",       "tild",
        "ModeSelection", "isStart",      "PrivacyDialog", "dailyreward"};
    EXPECT_EQ(fields, declared);

    openMenu();
    // Looks the operation up by name and number of arguments, as a scene binding would. A failed
    // ASSERT inside the lambda leaves the lambda and not the test, so the checks after the call
    // still run.
    const auto call = [&](platform::Object* self, const char* typeName, const char* op,
                          std::vector<platform::Value> args) {
        const platform::OpInfo* info = platform::registry().find(typeName)->findOp(op, args.size());
        ASSERT_TRUE(info) << typeName << "." << op;
        info->call(self, args);
    };
    call(m, "MainMenuManager", "ChallangeMode", {platform::Value(0)});
    EXPECT_EQ(PrefsManager::GetLevelMode(), 0);
    m->settingPannel->setActive(true);
    // The panel travels as a plain Object pointer, so the registered operation has to turn it back
    // into a GameObject before calling CloseAds.
    call(m, "MainMenuManager", "CloseAds",
         {platform::Value(static_cast<platform::Object*>(m->settingPannel.get()))});
    EXPECT_FALSE(on(m->settingPannel));
    call(m, "MainMenuManager", "SetGraphicQuality", {platform::Value(5)});
    EXPECT_EQ(PrefsManager::GetGameQuality(), 5);
    call(m, "MainMenuManager", "Claim", {platform::Value(4)});
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 10000);

    GameObject* dialog = world->createObject("RateDialog");
    auto* rating = dialog->addComponent<RateUsHandler>();
    // Scene data supplies 0.8 as a double while the rating works with a float. 0.8 is the lowest
    // rating that opens the store page, so a conversion that came out just below the limit would
    // leave `opened` empty.
    call(rating, "RateUsHandler", "FillImage", {platform::Value(0.8)});
    EXPECT_EQ(opened.size(), 1u) << "a rating of 0.8 from scene data counts as 0.8";
    // These are looked up without being called. A name missing here, or registered with another
    // number of arguments, is one that a scene binding could no longer reach.
    for (const char* op : {"SettingVolume",
                           "MuteEvent",
                           "UnMuteEvent",
                           "ShowSettingsPanel",
                           "BackfromSettingPannel",
                           "ShowPrivacyDialog",
                           "Event_Privacy",
                           "Event_VisitWebsite",
                           "AcceptPolicy",
                           "QuitBtnEvent",
                           "Yes",
                           "No",
                           "MoreGamesEvent",
                           "RateUsButtonEvent",
                           "PlayButtonClick",
                           "ShowModeSelection",
                           "FreeMode",
                           "RewardedToUser",
                           "offitagain",
                           "PlayOneShot",
                           "ClickSound",
                           "ButtonSound"})
        EXPECT_TRUE(type->findOp(op, 0)) << op;
    EXPECT_TRUE(type->findOp("SetControlls", 1));
    EXPECT_TRUE(type->findOp("ModeSelected", 1));
}

// ---------------------------------------------------------------- a scene without its parts

TEST_F(MainMenuTest, AMenuWithoutItsPartsRunsEveryButtonAndSaysWhatIsMissing) {
    root = world->createObject("BareMenu");
    m = root->addComponent<MainMenuManager>();
    // The sound manager itself stays in the world, but the menu finds it by tag, so without the
    // tag the lookup comes back empty.
    world->find("Sounds")->setTag("Untagged");
    LogCapture errors;
    frame();
    m->SetGraphicQuality(5);
    m->SetControlls(1);
    m->SettingVolume();
    m->MuteEvent();
    m->UnMuteEvent();
    m->ShowSettingsPanel();
    m->BackfromSettingPannel();
    m->Event_Privacy();
    m->Event_VisitWebsite();
    m->AcceptPolicy();
    m->QuitBtnEvent();
    m->No();
    m->MoreGamesEvent();
    m->RateUsButtonEvent();
    m->PlayButtonClick();
    m->ShowModeSelection();
    m->FreeMode();
    m->ChallangeMode(1);
    m->RewardedToUser();
    // Longer than the two seconds of the coin message, so the delayed closing also runs on a menu
    // that has no message panel.
    seconds(2.1);
    EXPECT_EQ(PrefsManager::GetGameQuality(), 5);
    EXPECT_EQ(PrefsManager::GetControlls(), 1);
    // The 50 coins are paid although there is no panel to show the message: a missing part costs
    // the display and not the stored result.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 50);
    EXPECT_TRUE(errors.hasLine({"volume_value"})) << errors.text();
    EXPECT_EQ(errors.count("\"SoundManager\""), 2) << errors.text();
    EXPECT_TRUE(errors.hasLine({"PrivacyDialog"})) << errors.text();
    EXPECT_TRUE(errors.hasLine({"rewarded"})) << errors.text();
    // One line each from FreeMode and ChallangeMode(1), the two calls above that hand on to the
    // garage.
    EXPECT_EQ(errors.count(kNoGarage), 2) << errors.text();
}

// ---------------------------------------------------------------- rating

class RatingTest : public MainMenuTest {
protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        // The showings are counted in a static, so without this a test would begin at whatever
        // count the test before it left.
        RateUsPrompt::resetForAppStart();
        GameObject* dialog = world->createObject("RateDialog");
        rating = dialog->addComponent<RateUsHandler>();
        rating->fillerImage = child(dialog, "Stars", true)->addComponent<platform::Image>();
        rating->fillerImage->fillAmount = 0;
        rating->Hand = child(dialog, "Hand", true);
        // The handler sits on the very dialog it closes, and the prompt opens the same object.
        // Tests can therefore watch RatePannel to see the effect of both.
        rating->RatePannel = dialog;
        GameObject* panel = world->createObject("Panel");
        // The prompt counts when its panel becomes active, so the panel is off before the
        // component is added. No showing is counted until a test asks for one.
        panel->setActive(false);
        prompt = panel->addComponent<RateUsPrompt>();
        prompt->promotionalImage = dialog;
        prompt->isRateUs = true;
        dialog->setActive(false);
    }
    // Shows and hides the prompt's panel `n` times; at which showings the dialog opened (it is
    // closed again after each).
    std::vector<int> showPanel(int n) {
        std::vector<int> opens;
        for (int k = 1; k <= n; ++k) {
            prompt->gameObject().setActive(true);
            if (rating->RatePannel->activeSelf()) opens.push_back(k);
            rating->RatePannel->setActive(false);
            prompt->gameObject().setActive(false);
        }
        return opens;
    }

    RateUsHandler* rating = nullptr;
    RateUsPrompt* prompt = nullptr;
};

TEST_F(RatingTest, AHighRatingOpensTheStorePageAndEveryRatingCounts) {
    struct Case {
        float fill;
        bool store;
    };
    // The limit is 0.8 inclusive: 0.79 already stays in the app. A rating of 0 is an answer like
    // the others and closes the dialog for good.
    const Case cases[] = {{0.8f, true}, {1.0f, true}, {0.6f, false}, {0.79f, false}, {0, false}};
    const std::string page = platform::appSettings().storePagePrefix + Application::identifier();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        platform::store().deleteAll();
        // Written after the store is emptied, because without this flag the prompt would not count
        // at all and the empty result at the end would prove nothing.
        PrefsManager::SetFirstTimeGame(1);
        opened.clear();
        // FillImage hides both the dialog and the hand, so they are shown again before each rating
        // for the checks to mean something.
        rating->RatePannel->setActive(true);
        rating->Hand->setActive(true);
        recording->clearEvents();
        rating->FillImage(c.fill);
        frame();
        EXPECT_FLOAT_EQ(rating->fillerImage->fillAmount, c.fill);
        EXPECT_EQ(opened, c.store ? std::vector<std::string>{page} : std::vector<std::string>{});
        EXPECT_EQ(PrefsManager::GetRateUs(), 1);
        EXPECT_FALSE(rating->RatePannel->activeSelf());
        EXPECT_FALSE(rating->Hand->activeSelf());
        EXPECT_EQ(plays("click"), 1);
        // With a fresh count, nine showings would open the dialog three times for a player who had
        // not rated, so an empty list shows that the stored answer holds it back.
        RateUsPrompt::resetForAppStart();
        EXPECT_TRUE(showPanel(9).empty()) << "a player who rated is not asked again";
    }
}

TEST_F(RatingTest, PromptOpensOnTheThirdShowingAndEveryThirdAfter) {
    PrefsManager::SetFirstTimeGame(1);
    EXPECT_EQ(showPanel(10), (std::vector<int>{3, 6, 9}));
    // Each showing lowers the count by one, and an opening refills it first. The ninth showing
    // leaves 2 and the tenth leaves 1.
    EXPECT_EQ(RateUsPrompt::tempCountForPromotionRateUs, 1);

    // A new run of the app counts from the start again.
    RateUsPrompt::resetForAppStart();
    // Without the reset the leftover count of 1 would open the dialog on the second of these
    // showings instead of the third.
    EXPECT_EQ(showPanel(3), std::vector<int>{3});

    // Answered: the count keeps falling and the dialog stays shut.
    rating->FillImage(0.6f);
    EXPECT_TRUE(showPanel(9).empty());
    EXPECT_LT(RateUsPrompt::tempCountForPromotionRateUs, 0);
}

TEST_F(RatingTest, PromptWaitsForItsSwitchAndForAFinishedLevel) {
    struct Case {
        const char* what;
        bool isRateUs;
        int firstTime;
    };
    // Each row fails one of the two conditions and meets the other, so either one alone has to be
    // enough to keep the dialog shut. The count must stay at its starting value, so that a full
    // round of showings follows once both conditions are met.
    const Case cases[] = {{"switched off", false, 1}, {"no level finished yet", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RateUsPrompt::resetForAppStart();
        prompt->isRateUs = c.isRateUs;
        PrefsManager::SetFirstTimeGame(c.firstTime);
        EXPECT_TRUE(showPanel(6).empty());
        EXPECT_EQ(RateUsPrompt::tempCountForPromotionRateUs, RateUsPrompt::kCountAtAppStart)
            << "not counted";
    }
}

TEST_F(RatingTest, PromptsShareOneCount) {
    PrefsManager::SetFirstTimeGame(1);
    GameObject* other = world->createObject("OtherPanel");
    other->setActive(false);
    auto* second = other->addComponent<RateUsPrompt>();
    second->isRateUs = true;
    // Differs from the first prompt's setting so that the final count tells whose value was used
    // for the refill.
    second->showCount = 5;
    second->promotionalImage = rating->RatePannel;
    prompt->gameObject().setActive(true);
    other->setActive(true);
    other->setActive(false);
    EXPECT_FALSE(rating->RatePannel->activeSelf());
    // The three showings are one of the first panel and two of the second. Counted separately,
    // neither prompt would have reached its third showing, so the opening proves that the count is
    // shared.
    other->setActive(true);  // the first one's showing counted too: this is the third
    EXPECT_TRUE(rating->RatePannel->activeSelf());
    // The prompt that opens the dialog refills the count from its own setting and then takes off
    // the present showing: 5 - 1 = 4.
    EXPECT_EQ(RateUsPrompt::tempCountForPromotionRateUs, 4)
        << "its own showCount, less this showing";
}

}  // namespace

// Start-up, loading and sound: the splash, the one sound manager, the loading bar, the timed
// components, the silencer and the reverse beeper.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "menu/filled_loading.h"
#include "menu/off_all_sounds.h"
#include "menu/sound_manager.h"
#include "menu/splash_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"
#include "tests/support/game_world_fixture.h"

namespace {

using platform::AudioEvent;

// Loads content scenes into a test world and checks them by stepping simulated time, then reading
// component fields, the active scene's name and the recorded sound events. SetUp gives the audio
// system a recording backend and loads the build list before a test opens a scene by index or by
// name. One world carries on across scene loads, so what outlives a scene, such as the
// SoundManager, is still there after the next load.
class MenuTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        auto backend = std::make_unique<platform::RecordingBackend>(8000);
        // Taken before the move below, which hands the backend to the audio system; the pointer is
        // good only while audio lives.
        recording = backend.get();
        audio = std::make_unique<platform::AudioSystem>(*world, std::move(backend));
        scenes.loadBuildList();
    }
    // Returns copies in recorded order, so a result outlasts a later clearEvents.
    std::vector<AudioEvent> plays(const std::string& clip) const {
        std::vector<AudioEvent> out;
        for (const AudioEvent& e : recording->events())
            if (e.kind == AudioEvent::Kind::Play && e.clip == clip) out.push_back(e);
        return out;
    }

    platform::RecordingBackend* recording = nullptr;
    std::unique_ptr<platform::AudioSystem> audio;
    platform::SceneManager scenes{*world, CC_TEST_DATA_DIR "/content"};
};

TEST_F(MenuTest, SplashOpensTheMenuAfterThreeSecondsAndTheSoundManagerStays) {
    scenes.loadNow(0);
    SoundManager* first = SoundManager::Instance.get();
    ASSERT_TRUE(first);
    EXPECT_EQ(plays("menu_music").size(), 1u);
    // Stops at 2.95 s, short of the three-second switch; the 0.1 s after it crosses to 3.05 s.
    seconds(2.95);
    EXPECT_EQ(scenes.activeSceneName(), "Startup");
    seconds(0.1);
    EXPECT_EQ(scenes.activeSceneName(), "MenuScene");
    // Gives the menu's own SoundManager time to remove itself before the instances are counted.
    seconds(0.1);
    EXPECT_EQ(SoundManager::Instance.get(), first) << "the menu's own sound manager removed itself";
    EXPECT_EQ(world->findObjectsOfType<SoundManager>(true).size(), 1u);
    EXPECT_EQ(plays("menu_music").size(), 1u) << "the first one's music was not restarted";
    EXPECT_TRUE(plays("horn").empty()) << "the second one played nothing";
}

TEST_F(MenuTest, EffectsShareOneSourceSoTheLaterOneIsHeard) {
    scenes.loadNow(0);
    SoundManager* sounds = SoundManager::Instance.get();
    recording->clearEvents();
    sounds->PlayOneShotSounds(sounds->click.get());
    sounds->PlayHornSound();
    // Both effects are requested before this frame, so the shared source is left holding the later
    // clip, the horn.
    world->runFrame(1.0 / 60);
    platform::AudioSource* fx = sounds->resource->getComponent<platform::AudioSource>();
    EXPECT_EQ(fx->clip.get(), sounds->horn.get());
    EXPECT_TRUE(fx->isPlaying());
    // The music source is not disturbed by effects.
    EXPECT_EQ(sounds->getComponent<platform::AudioSource>()->clip.get(), sounds->menuSound.get());
    sounds->PlayOneShotSounds(sounds->click.get(), 0.25f);
    EXPECT_FLOAT_EQ(fx->volume, 0.25f);
}

TEST_F(MenuTest, WipeSwitchDeletesTheWholeStore) {
    platform::store().setInt("COINSEARNED", 5000);
    platform::store().setInt("claim3", 1);
    platform::store().setString("Mode", "challange");
    // The entries have to be written before this call, as the load alone is expected to empty the
    // store.
    scenes.loadNow("Wiping");
    EXPECT_TRUE(platform::store().entries().empty());
}

TEST_F(MenuTest, BackgroundMenuLoadNeverShowsMoreThanNinety) {
    scenes.setDeterministic(true);
    scenes.loadNow(0);
    auto* splash = world->findObjectOfType<SplashManager>();
    platform::Ref<platform::Text> text = splash->m_Text;
    splash->LoadButton();
    std::vector<std::string> shown;
    // Thirty frames are half a second, far short of the splash's own three seconds, so reaching
    // the menu here is the work of LoadButton. The text is tested before each read because it
    // belongs to the startup scene, which the load replaces.
    for (int k = 0; k < 30 && scenes.activeSceneName() == "Startup"; ++k) {
        world->runFrame(1.0 / 60);
        if (text && (shown.empty() || shown.back() != text->text)) shown.push_back(text->text);
    }
    EXPECT_EQ(scenes.activeSceneName(), "MenuScene");
    ASSERT_GE(shown.size(), 2u);
    int last = 0;
    for (const std::string& s : shown) {
        // Skips the eight characters before the number; stoi then stops at the first non-digit,
        // and would throw if no number stood there.
        const int percent = std::stoi(s.substr(8));
        EXPECT_LE(percent, 90) << s;
        EXPECT_GE(percent, last) << s;
        last = percent;
    }
}

TEST_F(MenuTest, LoadingBarFillsFromEmptyEachTimeThePanelShows) {
    scenes.loadNow("Panels");
    platform::GameObject* panel = world->find("/LoadingPanel");
    auto* filler = panel->getComponent<FilledLoading>();
    for (int showing = 0; showing < 2; ++showing) {
        panel->setActive(true);
        // The bar should reach about 0.0833 in this time. The tolerance of 0.003 is under two
        // frames of growth, as one frame adds 0.1 / 60, about 0.0017.
        seconds(2);
        ASSERT_TRUE(filler->image);
        EXPECT_GE(filler->stratpoint, filler->endpoint);
        // 50 / 60 of a second of growth at a tenth per second.
        EXPECT_NEAR(filler->image->fillAmount, 0.1f * 50 / 60, 0.003) << "showing " << showing;
        panel->setActive(false);
        EXPECT_FLOAT_EQ(filler->image->fillAmount, 0);
        EXPECT_FLOAT_EQ(filler->stratpoint, 0);
    }
}

TEST_F(MenuTest, TimedComponentsHideAndSwitchOnTime) {
    scenes.loadNow("Switching");
    // The checks fall at 1.45, 1.55, 1.95 and 2.05 s, which pins the hiding near 1.5 s and the
    // scene switch near 2 s.
    seconds(1.45);
    EXPECT_TRUE(world->find("/Hider")->activeSelf());
    seconds(0.1);
    EXPECT_FALSE(world->find("/Hider")->activeSelf());
    seconds(0.4);
    EXPECT_EQ(scenes.activeSceneName(), "Switching");
    seconds(0.1);
    EXPECT_EQ(scenes.activeSceneName(), "MenuScene");
}

TEST_F(MenuTest, SilencerMutesTheActiveSourcesBelowIt) {
    scenes.loadNow("Panels");
    auto* silencer = world->findObjectOfType<OffAllSounds>();
    EXPECT_EQ(silencer->AllAudioSource.size(), 2u) << "the inactive child is left alone";
    for (auto& s : silencer->AllAudioSource) EXPECT_FLOAT_EQ(s->volume, 0);
    EXPECT_FLOAT_EQ(world->find("/Muted/Asleep")->getComponent<platform::AudioSource>()->volume, 1);
}

TEST_F(MenuTest, ReverseBeeperBeepsAfterATenthThenEveryOnePointOneSeconds) {
    scenes.loadNow(0);
    seconds(0.5);
    scenes.loadNow("Panels");
    const double started = platform::Time::realtimeAsDouble();
    // The first frame run after this still carries this number, so the sixth is startFrame + 5 and
    // the check below adds 1.
    const int64_t startFrame = platform::Time::frameCount();
    // Beeps fall at 0.1 + 1.1k seconds, so 3.6 s holds four, the last at 3.4; a fifth would need
    // 4.5.
    seconds(3.6);
    const std::vector<AudioEvent> beeps = plays("reverse");
    ASSERT_EQ(beeps.size(), 4u);
    const double expected[] = {0.1, 1.2, 2.3, 3.4};
    for (size_t k = 0; k < beeps.size(); ++k) {
        // Played in the frame that ends exactly at its time: the 6th, 72nd, 138th and 204th.
        EXPECT_EQ(beeps[k].frame - startFrame + 1, std::lround(expected[k] * 60)) << "beep " << k;
        EXPECT_NEAR(beeps[k].time - started, expected[k], 1e-9) << "beep " << k;
    }
    world->find("/Beeper")->setActive(false);
    world->find("/Beeper")->setActive(true);
    recording->clearEvents();
    // Long enough for beeps at 0.1, 1.2 and 2.3 s if switching the object back on restarted the
    // timer.
    seconds(3);
    EXPECT_TRUE(plays("reverse").empty()) << "the beeper does not come back";
}

}  // namespace

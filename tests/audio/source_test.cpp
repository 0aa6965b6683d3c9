// AudioSource over frames on the silent backend: what scripts read (isPlaying, time) follows
// the frame's unscaled time, and the operations start, cut, pause and overlap plays.

#include <gmock/gmock.h>

#include "audio_test_support.h"
#include "platform/core/type_registry.h"

namespace audiotest {
namespace {

// Exercises the playback calls on a source and reads back its playing state, its time and the
// number of voices in the audio system. The fixture swaps in the silent backend and runs frames of
// 0.05 s, so expected times are step counts times 0.05, scaled by pitch. One clip lasts 1 s and
// the other 0.3 s, and step counts are chosen to land on either side of those ends. Parameterized
// tests repeat the same checks for three ways of switching a source off, and the last test replays
// one script on the silent and recording backends.
constexpr double kStep = 0.05;  // frame length: whole numbers of steps stay clear of clip ends

class SourceTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        useSilentBackend();
        second = constantClip("second", kRate, 1.0, 0.5f);
        blip = constantClip("blip", kRate, 0.3, 0.5f);
        source = sourceObject("Truck", second.get());
    }
    // Hides the base class's steps, so the tests here run at kStep.
    void steps(int n) { frames(n, kStep); }

    std::unique_ptr<AudioClip> second, blip;
    AudioSource* source = nullptr;
};

using audio_source = SourceTest;

TEST_F(audio_source, PlayStartsAtZeroAndTimeFollowsTheFrames) {
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    steps(6);
    EXPECT_NEAR(source->time(), 0.3, 1e-5);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(audio_source, AClipThatDoesNotLoopEndsAfterItsLength) {
    source->Play();
    steps(19);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.95, 1e-5);
    // 21 steps make 1.05 s, just past the end; time falls back to 0 and the voice is given up.
    steps(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(audio->voiceCount(), 0u);
}

TEST_F(audio_source, ALoopWrapsItsTimeAndGoesOn) {
    source->loop = true;
    source->Play();
    // 25 steps are 1.25 s, one whole pass and 0.25 s of the second.
    steps(25);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25, 1e-5);
    source->loop = false;  // read every frame: the current pass is the last
    steps(14);
    EXPECT_TRUE(source->isPlaying());
    steps(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(audio_source, StopEndsThePlayAndResetsTime) {
    source->Play();
    steps(4);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    steps(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(audio_source, PauseHoldsTheTimeAndUnPauseCarriesOn) {
    source->Play();
    steps(4);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // A paused source reports not playing but keeps its time at 0.2, unlike a stopped one.
    steps(10);
    EXPECT_NEAR(source->time(), 0.2, 1e-5);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    steps(2);
    EXPECT_NEAR(source->time(), 0.3, 1e-5);
}

TEST_F(audio_source, PlayRestartsTheClipFromTheStart) {
    source->Play();
    steps(8);
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(audio->voiceCount(), 1u);
    steps(1);
    EXPECT_NEAR(source->time(), kStep, 1e-5);
}

TEST_F(audio_source, PitchScalesTheRateOfPlay) {
    source->pitch = 2.0f;
    source->Play();
    // 3 * 0.05 * 2 = 0.3 s of the clip; eight more steps reach 0.55 s of real time, past the half
    // second it lasts.
    steps(3);
    EXPECT_NEAR(source->time(), 0.3, 1e-5);
    steps(8);
    EXPECT_FALSE(source->isPlaying()) << "a 1 s clip at pitch 2 lasts half a second";
}

TEST_F(audio_source, PitchOutsideItsRangeIsKeptInIt) {
    // Zero and negative values both give the lower bound, and NaN becomes 1 instead of either
    // bound.
    for (auto [asked, used] : {std::pair{0.0f, AudioSource::kMinPitch}, {-3.0f, AudioSource::kMinPitch},
                               {100.0f, AudioSource::kMaxPitch}, {std::nanf(""), 1.0f}, {1.5f, 1.5f}}) {
        source->pitch = asked;
        EXPECT_FLOAT_EQ(source->effectivePitch(), used) << asked;
    }
}

TEST_F(audio_source, TimeRunsOnUnscaledTime) {
    // A time scale of 0 freezes scaled time, so time() can move on only if it follows the unscaled
    // clock.
    world->setTimeScale(0.0f);
    source->Play();
    steps(4);
    EXPECT_NEAR(source->time(), 0.2, 1e-5);
}

TEST_F(audio_source, TheListenersPauseHoldsEverySound) {
    source->Play();
    steps(2);
    AudioListener::pause = true;
    steps(10);
    EXPECT_NEAR(source->time(), 0.1, 1e-5);
    EXPECT_TRUE(source->isPlaying()) << "held by the app, not paused by the game";
    AudioListener::pause = false;
    steps(2);
    EXPECT_NEAR(source->time(), 0.2, 1e-5);
}

TEST_F(audio_source, SetTimeMovesThePlayingClip) {
    source->Play();
    steps(1);
    source->setTime(0.6f);
    steps(1);
    EXPECT_NEAR(source->time(), 0.65, 1e-5);
    source->setTime(5.0f);
    EXPECT_FLOAT_EQ(source->time(), 1.0f) << "kept within the clip";
}

TEST_F(audio_source, OneShotsOverlapAndNeitherALaterOneShotNorPlayCutsThem) {
    source->PlayOneShot(blip.get());
    steps(2);
    source->PlayOneShot(blip.get(), 0.5f);
    source->Play();
    // The first one-shot starts at 0 and the second at 0.1 s; the five steps below reach 0.35 s,
    // past the first's end at 0.3, and two more reach 0.45, past the second's at 0.4.
    EXPECT_EQ(audio->voiceCount(), 3u);
    steps(5);  // the first one-shot, 0.3 s long, is done
    EXPECT_EQ(audio->voiceCount(), 2u);
    steps(2);  // and the second
    EXPECT_EQ(audio->voiceCount(), 1u);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(audio_source, OneShotsCountAsPlayingButTimeIsTheClipsOwn) {
    source->PlayOneShot(blip.get());
    steps(2);
    EXPECT_TRUE(source->isPlaying());
    // time() follows the source's own clip, which was never played, so it stays 0 while isPlaying
    // is true.
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    steps(5);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(audio_source, StopAndPauseReachTheOneShotsToo) {
    source->Play();
    source->PlayOneShot(blip.get());
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Both voices survive the pause, which is why two are counted before Stop drops them.
    source->UnPause();
    EXPECT_EQ(audio->voiceCount(), 2u);
    source->Stop();
    EXPECT_EQ(audio->voiceCount(), 0u);
}

TEST_F(audio_source, ANewClipStopsTheOneThatPlays) {
    source->Play();
    steps(2);
    // setClip takes effect at once, while a plain assignment to clip is noticed at the next frame.
    source->setClip(blip.get());
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    steps(7);
    EXPECT_FALSE(source->isPlaying()) << "now the 0.3 s clip plays";
}

TEST_F(audio_source, AssigningTheClipFieldStopsTheOldClipAtTheNextFrame) {
    source->Play();
    source->PlayOneShot(blip.get());
    source->clip = blip.get();
    steps(1);
    EXPECT_EQ(audio->voiceCount(), 1u) << "only the one-shot is left";
}

TEST_F(audio_source, PlayOnAwakePlaysWhenTheSourceWakes) {
    AudioSource* radio = sourceObject("Radio", second.get(), true);
    EXPECT_TRUE(radio->isPlaying());
    AudioSource* empty = sourceObject("Empty", nullptr, true);
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_FALSE(source->isPlaying());
}

// One way to silence a source and bring it back; set is called with false to switch off and true
// to switch on again.
struct SwitchOff {
    const char* name;
    std::function<void(AudioSource&, bool on)> set;
};

void PrintTo(const SwitchOff& s, std::ostream* os) { *os << s.name; }

const SwitchOff kSwitches[] = {
    {"DisableTheComponent", [](AudioSource& s, bool on) { s.setEnabled(on); }},
    {"DeactivateTheObject", [](AudioSource& s, bool on) { s.gameObject().setActive(on); }},
    {"DeactivateAParent",
     [](AudioSource& s, bool on) {
         GameObject* parent = s.gameObject().parentObject();
         // The parent comes from audio_source_switch::SetUp. ASSERT_NE returns without a value, so
         // it needs a void lambda such as this one.
         ASSERT_NE(parent, nullptr);
         parent->setActive(on);
     }},
};

class audio_source_switch : public SourceTest, public testing::WithParamInterface<SwitchOff> {
protected:
    void SetUp() override {
        SourceTest::SetUp();
        GameObject* cab = world->createObject("Cab");
        source->transform().setParent(&cab->transform(), false);
    }
};

TEST_P(audio_source_switch, StopsEverythingTheSourcePlays) {
    source->Play();
    source->PlayOneShot(blip.get());
    steps(2);
    GetParam().set(*source, false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->voiceCount(), 0u);
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "an inactive source does not play";
}

TEST_P(audio_source_switch, SwitchingBackOnReplaysOnlyWithPlayOnAwake) {
    source->Play();
    GetParam().set(*source, false);
    GetParam().set(*source, true);
    EXPECT_FALSE(source->isPlaying());
    // Switching on counts as waking: with the flag set, the clip starts again from 0, where
    // without it the source stayed quiet.
    source->playOnAwake = true;
    GetParam().set(*source, false);
    GetParam().set(*source, true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Ways, audio_source_switch, testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(audio_source, DestroyingTheObjectStopsItsSounds) {
    source->Play();
    source->PlayOneShot(blip.get());
    world->destroy(&source->gameObject());
    steps(1);
    EXPECT_EQ(audio->voiceCount(), 0u);
}

TEST_F(audio_source, VolumesAreClampedToZeroToOne) {
    // NaN becomes 0, so an invalid volume is silent; for pitch it becomes 1. The field itself
    // reads back the clamped value.
    for (auto [asked, kept] : {std::pair{2.0f, 1.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}, {0.25f, 0.25f}}) {
        source->volume = asked;
        EXPECT_FLOAT_EQ(source->volume, kept) << asked;
        AudioListener::volume = asked;
        EXPECT_FLOAT_EQ(AudioListener::volume, kept) << asked;
    }
}

TEST_F(audio_source, TheNewestAudioSystemIsTheCurrentOneAndStopAllSilencesIt) {
    EXPECT_EQ(&AudioSystem::current(), audio.get());
    AudioSource* other = sourceObject("Other", blip.get());
    source->Play();
    other->PlayOneShot(blip.get());
    AudioSystem::current().stopAll();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(other->isPlaying());
    audio.reset();
    EXPECT_EQ(AudioSystem::currentOrNull(), nullptr);
    EXPECT_THROW(AudioSystem::current(), std::logic_error);
}

TEST_F(audio_source, WithoutAnAudioSystemNothingPlaysAndNothingBreaks) {
    // The source outlives its audio system here; its calls then do nothing and its readings fall
    // back to false and 0.
    audio.reset();
    source->Play();
    source->PlayOneShot(blip.get());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    steps(2);
    source->Stop();
}

TEST_F(audio_source, ScriptsReachTheSourceThroughTheRegistry) {
    const platform::TypeInfo* type = platform::registry().find("AudioSource");
    ASSERT_NE(type, nullptr);
    const platform::Value clip(static_cast<platform::Object*>(blip.get()));
    // The number selects the overload by argument count, as PlayOneShot has forms with and without
    // a volume.
    type->findOp("PlayOneShot", 1)->call(source, std::vector<platform::Value>{clip});
    type->findOp("PlayOneShot", 2)->call(source, std::vector<platform::Value>{clip, platform::Value(0.5f)});
    type->findOp("Play", 0)->call(source, {});
    EXPECT_EQ(audio->voiceCount(), 3u);
    steps(2);
    EXPECT_TRUE(type->findField("isPlaying")->get(source).asBool());
    EXPECT_NEAR(type->findField("time")->get(source).asFloat(), 0.1, 1e-5);
    std::string error;
    ASSERT_TRUE(type->findField("time")->set(source, platform::Value(0.5f), error)) << error;
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    ASSERT_TRUE(type->findField("volume")->set(source, platform::Value(3.0f), error)) << error;
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
    type->findOp("Stop", 0)->call(source, {});
    EXPECT_FALSE(source->isPlaying());

    const platform::TypeInfo* listener = platform::registry().find("AudioListener");
    ASSERT_NE(listener, nullptr);
    // volume belongs to the class and not to an object, so no instance is passed.
    ASSERT_TRUE(listener->findField("volume")->set(nullptr, platform::Value(-2.0f), error)) << error;
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
}

// The same calls on the silent and the recording backend read the same, frame by frame.
TEST_F(audio_source, SilentAndRecordingBackendsReadAlike) {
    auto run = [&](std::unique_ptr<platform::AudioBackend> backend) {
        // The old system goes first, as it was built on the old world. Replacing the world also
        // ends the fixture's source, so the run works with its own.
        audio.reset();
        world = std::make_unique<platform::World>();
        audio = std::make_unique<AudioSystem>(*world, std::move(backend));
        AudioSource* s = sourceObject("Probe", second.get());
        s->loop = true;
        std::vector<std::pair<bool, float>> seen;
        // At 1/30 s a frame the clip is at about 0.23 s when pitch rises, 0.48 s when paused and
        // 0.98 s when looping ends at k = 30, so that pass finishes within the next frame. The
        // one-shot lasts 0.3 / 1.5 = 0.2 s, about six frames.
        for (int k = 0; k < 40; ++k) {
            if (k == 3) s->Play();
            if (k == 10) s->pitch = 1.5f;
            if (k == 15) s->Pause();
            if (k == 20) s->UnPause();
            if (k == 25) s->PlayOneShot(blip.get());
            if (k == 30) s->loop = false;
            frame(1.0 / 30.0);
            seen.emplace_back(s->isPlaying(), s->time());
        }
        return seen;
    };
    const auto silent = run(std::make_unique<platform::SilentAudioBackend>());
    const auto recorded = run(std::make_unique<RecordingBackend>(kRate));
    // Times are compared exactly, so both backends must lead to the same arithmetic.
    EXPECT_EQ(silent, recorded);
    EXPECT_TRUE(silent[12].first);
    EXPECT_FALSE(silent[17].first) << "paused";
    EXPECT_FALSE(silent.back().first) << "the last pass and the one-shot are over";
}

}  // namespace
}  // namespace audiotest

// The recording backend: the ordered log of what the sources did, and the mixed samples of the
// frames run so far, checked for level, timing and pitch.

#include <gmock/gmock.h>

#include "audio_test_support.h"

namespace audiotest {
namespace {

// Runs sources through a world on the recording backend, then reads back both the event log and
// the mixed output. Steps advance the world by fixed frames, each adding kPerFrame output frames,
// so a stretch of samples can be matched to the calls made before it. The constant clips turn
// volumes and overlaps into plain sums and products; ramp clips are used where the position in the
// clip matters. Level checks after a fade or a volume change skip kRampFrames, because gains glide
// to their new value.
class RecordingTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        tone = constantClip("tone", kRate, 1.0, 0.5f);
        quiet = constantClip("quiet", kRate, 1.0, 0.25f);
        source = sourceObject("Truck", tone.get());
    }
    // The level of the left channel over output frames [from, from + count): it must be steady.
    float level(int64_t from, int64_t count) {
        const std::vector<float> part = left(from, count);
        EXPECT_EQ(static_cast<int64_t>(part.size()), count) << "not mixed that far yet";
        // No expected level is negative, so -1 cannot pass for a real one.
        if (part.empty()) return -1;
        for (float s : part) EXPECT_FLOAT_EQ(s, part.front()) << "not steady from frame " << from;
        return part.front();
    }

    std::unique_ptr<AudioClip> tone, quiet;
    AudioSource* source = nullptr;
};

using audio_recording = RecordingTest;

struct Expected {
    AudioEvent::Kind kind;
    const char* clip;
    float volume;
    double time;
};

TEST_F(audio_recording, LogsPlaysOneShotsPausesAndStopsInOrder) {
    source->volume = 0.8f;
    source->pitch = 1.5f;
    steps(1);
    source->Play();
    steps(1);
    // The one-shot logs 0.8 * 0.5 = 0.4, the source's volume times its own, and takes the source's
    // pitch.
    source->PlayOneShot(quiet.get(), 0.5f);
    steps(1);
    // No frame runs between these three calls, so they share the time 0.06; each reaches the
    // clip's play and then the one-shot, giving two events a call.
    source->Pause();
    source->UnPause();
    source->Stop();
    using K = AudioEvent::Kind;
    const Expected expected[] = {
        {K::Play, "tone", 0.8f, 0.02},      {K::OneShot, "quiet", 0.4f, 0.04}, {K::Pause, "tone", 0.8f, 0.06},
        {K::Pause, "quiet", 0.4f, 0.06},    {K::UnPause, "tone", 0.8f, 0.06},  {K::UnPause, "quiet", 0.4f, 0.06},
        {K::Stop, "tone", 0.8f, 0.06},      {K::Stop, "quiet", 0.4f, 0.06},
    };
    // Asserted before the loop, which indexes events() by the expected count.
    ASSERT_EQ(events().size(), std::size(expected));
    for (size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE("event " + std::to_string(k));
        const AudioEvent& e = events()[k];
        EXPECT_EQ(e.kind, expected[k].kind) << platform::toString(e.kind);
        EXPECT_EQ(e.clip, expected[k].clip);
        EXPECT_FLOAT_EQ(e.volume, expected[k].volume);
        EXPECT_FLOAT_EQ(e.pitch, 1.5f);
        EXPECT_NEAR(e.time, expected[k].time, 1e-9);
        EXPECT_EQ(e.source, "/Truck:AudioSource");
    }
}

TEST_F(audio_recording, ANewPlayOfTheSourcesClipLogsTheCutFirst) {
    source->Play();
    // Changing the clip logs the stop by itself; the Play that follows adds no second one.
    source->setClip(quiet.get());
    source->Play();
    // Muting does not suppress the play: it is logged with volume 0.
    source->mute = true;
    source->Play();
    using K = AudioEvent::Kind;
    const std::pair<K, const char*> expected[] = {
        {K::Play, "tone"}, {K::Stop, "tone"}, {K::Play, "quiet"}, {K::Stop, "quiet"}, {K::Play, "quiet"}};
    ASSERT_EQ(events().size(), std::size(expected));
    for (size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(events()[k].kind, expected[k].first) << k;
        EXPECT_EQ(events()[k].clip, expected[k].second) << k;
    }
    EXPECT_FLOAT_EQ(events().back().volume, 0.0f) << "muted";
}

// expected is 0.5 * volume * master, or 0 when muted: 0.5 * 0.5 * 0.5 = 0.125.
struct Levels {
    float volume;
    float master;
    bool mute;
    float expected;  // the clip holds 0.5
};

class audio_recording_level : public RecordingTest, public testing::WithParamInterface<Levels> {};

TEST_P(audio_recording_level, OutputScalesWithVolumeMuteAndMasterVolume) {
    source->volume = GetParam().volume;
    source->mute = GetParam().mute;
    AudioListener::volume = GetParam().master;
    source->Play();
    steps(10);
    // Starts at frame 0 without skipping a ramp, so the levels must be in force from the first
    // sample.
    EXPECT_FLOAT_EQ(level(0, 10 * kPerFrame), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, audio_recording_level,
                         testing::Values(Levels{1.0f, 1.0f, false, 0.5f}, Levels{0.5f, 1.0f, false, 0.25f},
                                         Levels{1.0f, 0.5f, false, 0.25f}, Levels{0.5f, 0.5f, false, 0.125f},
                                         Levels{1.0f, 0.0f, false, 0.0f}, Levels{1.0f, 1.0f, true, 0.0f},
                                         Levels{0.0f, 1.0f, false, 0.0f}));

TEST_F(audio_recording, MasterAndSourceVolumeApplyToWhatIsPlaying) {
    source->Play();
    steps(5);
    AudioListener::volume = 0.0f;
    steps(5);
    // Starts one ramp after the change and is shortened by as much, to end with the frames run so
    // far.
    EXPECT_FLOAT_EQ(level(5 * kPerFrame + kRampFrames, 5 * kPerFrame - kRampFrames), 0.0f);
    AudioListener::volume = 1.0f;
    source->volume = 0.5f;
    steps(5);
    EXPECT_FLOAT_EQ(level(10 * kPerFrame + kRampFrames, 5 * kPerFrame - kRampFrames), 0.25f);
}

TEST_F(audio_recording, SoundStartsWhereItsEventSaysAndPlaysOnBothSides) {
    steps(3);
    source->Play();  // between frames
    auto* player = world->createObject("Player")->addComponent<Player>();
    AudioSource* other = sourceObject("Other", quiet.get());
    player->source = other;
    steps(2);
    // Five frames have run, and a play made during the sixth carries that frame's new time, so it
    // begins at 6 * kPerFrame and not at 5 * kPerFrame.
    player->playNext = true;  // inside the next frame's update
    steps(3);
    ASSERT_EQ(events().size(), 2u);
    // Rounds because the time is a floating-point value: 0.06 s has to come out as exactly 3 *
    // kPerFrame.
    const auto onset = [&](const AudioEvent& e) { return std::llround(e.time * kRate); };
    EXPECT_EQ(onset(events()[0]), 3 * kPerFrame);
    EXPECT_EQ(onset(events()[1]), 6 * kPerFrame);
    EXPECT_FLOAT_EQ(level(0, 3 * kPerFrame), 0.0f);
    EXPECT_FLOAT_EQ(level(3 * kPerFrame, 3 * kPerFrame), 0.5f);
    EXPECT_FLOAT_EQ(level(6 * kPerFrame, 2 * kPerFrame), 0.75f);
    EXPECT_EQ(recording->channel(1), left());
}

struct PitchCase {
    float pitch;
    int64_t frames;  // how long the half-second clip sounds
};

class audio_recording_pitch : public RecordingTest, public testing::WithParamInterface<PitchCase> {};

TEST_P(audio_recording_pitch, PitchSetsTheDuration) {
    const auto half = constantClip("half", kRate, 0.5, 0.5f);
    source->clip = half.get();
    source->pitch = GetParam().pitch;
    source->Play();
    // 60 frames are 1.2 s, enough for the half-second clip at pitch 0.5, which lasts 1 s.
    steps(60);
    EXPECT_EQ(soundingFrames(left()), GetParam().frames);
    EXPECT_FALSE(source->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cases, audio_recording_pitch,
                         testing::Values(PitchCase{1.0f, 4000}, PitchCase{2.0f, 2000}, PitchCase{0.5f, 8000}));

TEST_F(audio_recording, PitchTwoPlaysEverySecondSample) {
    const auto ramp = makeClip("ramp", kRate, 1000, [](int k) { return k / 1000.0f; });
    source->clip = ramp.get();
    source->pitch = 2.0f;
    source->Play();
    steps(4);
    const std::vector<float> out = left(0, 500);
    // Output frame k reads clip sample 2k, which holds 2k / 1000: frame 50 gives 0.1.
    for (int k = 0; k < 500; k += 50) EXPECT_FLOAT_EQ(out[k], 2 * k / 1000.0f) << k;
    EXPECT_EQ(soundingFrames(left()), 500);
}

TEST_F(audio_recording, OneShotsAddUpAndAPlayDoesNotCutThem) {
    // Both kinds of play use the 0.25 clip, so each voice added raises the level by 0.25.
    source->clip = quiet.get();
    source->PlayOneShot(quiet.get());
    steps(2);
    source->PlayOneShot(quiet.get());
    steps(2);
    source->Play();
    steps(2);
    EXPECT_FLOAT_EQ(level(0, 2 * kPerFrame), 0.25f);
    EXPECT_FLOAT_EQ(level(2 * kPerFrame, 2 * kPerFrame), 0.5f);
    EXPECT_FLOAT_EQ(level(4 * kPerFrame, 2 * kPerFrame), 0.75f);
}

TEST_F(audio_recording, PlayingANewEffectCutsTheOneTheSourcePlays) {
    source->Play();
    steps(2);
    source->setClip(quiet.get());
    source->Play();
    steps(2);
    EXPECT_FLOAT_EQ(level(0, 2 * kPerFrame), 0.5f);
    // The old clip fades out over the ramp under the new one.
    EXPECT_FLOAT_EQ(level(2 * kPerFrame + kRampFrames, 2 * kPerFrame - kRampFrames), 0.25f);
}

TEST_F(audio_recording, TheListenersPauseSilencesAndResumesWhereItLeftOff) {
    // A sample's value is its own time in seconds, so the output shows where the clip resumed.
    const auto ramp = makeClip("ramp", kRate, kRate, [](int k) { return k / static_cast<float>(kRate); });
    source->clip = ramp.get();
    source->Play();
    steps(5);
    AudioListener::pause = true;
    steps(5);
    AudioListener::pause = false;
    steps(2);
    const std::vector<float> out = left();
    EXPECT_FLOAT_EQ(level(5 * kPerFrame + kRampFrames, 5 * kPerFrame - kRampFrames), 0.0f);
    // The fade out and back in each take one ramp of the clip.
    const int64_t resumed = 10 * kPerFrame + kRampFrames;
    EXPECT_FLOAT_EQ(out[resumed], (5 * kPerFrame + 2 * kRampFrames) / static_cast<float>(kRate));
}

TEST_F(audio_recording, DeactivatingTheObjectSilencesItsSounds) {
    source->Play();
    source->PlayOneShot(quiet.get());
    steps(2);
    source->gameObject().setActive(false);
    steps(2);
    EXPECT_FLOAT_EQ(level(2 * kPerFrame + kRampFrames, 2 * kPerFrame - kRampFrames), 0.0f);
    // Two plays and two stops: the one-shot is ended along with the clip.
    ASSERT_EQ(events().size(), 4u);
    EXPECT_EQ(events()[2].kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(events()[3].kind, AudioEvent::Kind::Stop);
}

TEST_F(audio_recording, ClipDataIsLetGoOnceTheMixerIsDoneWithIt) {
    // 0.05 s is two and a half frames: still held after one, gone after four.
    const auto brief = constantClip("brief", kRate, 0.05, 0.5f);
    source->Play();
    source->PlayOneShot(brief.get());
    steps(1);
    EXPECT_EQ(recording->heldVoices(), 2u);
    steps(3);
    EXPECT_EQ(recording->heldVoices(), 1u) << "the one-shot ended";
    source->Stop();
    // A stopped voice retires when its fade has been mixed, so a frame has to run before the count
    // is read.
    steps(1);
    EXPECT_EQ(recording->heldVoices(), 0u);
}

TEST_F(audio_recording, AClipFreedWhilePlayingStopsItsSourceSafely) {
    auto doomed = constantClip("doomed", kRate, 1.0, 0.5f);
    source->clip = doomed.get();
    source->Play();
    source->PlayOneShot(doomed.get());
    steps(1);
    // Frees the clip with two voices on it. The source's own play ends, while the one-shot holds
    // the level at 0.5 where the two together gave 1.0.
    doomed.reset();
    steps(2);
    EXPECT_EQ(audio->voiceCount(), 1u) << "the one-shot plays on from the mixer's copy";
    EXPECT_FLOAT_EQ(level(kPerFrame + kRampFrames, kPerFrame), 0.5f);
}

}  // namespace
}  // namespace audiotest

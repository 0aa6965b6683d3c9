// The mixer on its own: resampling, channels, loops, gain ramps, the master level and halt,
// and the queue that carries its commands between threads.

#include <gmock/gmock.h>

#include <numeric>

#include "audio_test_support.h"
#include "platform/audio/mixer.h"
#include "platform/audio/spsc_ring.h"

namespace audiotest {
namespace {

using platform::ClipSamples;
using platform::MixCommand;
using platform::Mixer;
using platform::VoiceParams;

// Drives the mixer directly with commands and compares the samples it renders, with no world,
// sources or threads involved. The helpers build a command and apply it at once; render then moves
// the voices on and returns what came out, and retired collects the ids of voices that have ended.
// The mix rate of 1000 Hz makes a frame one millisecond, so expected values can be counted by
// hand. The last test covers the ring buffer by itself, from a single thread.
constexpr int kMixRate = 1000;
constexpr int kRamp = 5;  // frames: 5 ms at 1 kHz

ClipSamples mono(int rate, std::vector<float> data) { return {rate, 1, std::move(data)}; }

class audio_mixer : public testing::Test {
protected:
    // The command holds the clip's address, so the samples must outlive the renders that play
    // them; the tests keep them in a local declared before the start.
    void start(uint32_t voice, const ClipSamples& clip, VoiceParams params = {}, double position = 0) {
        MixCommand c;
        c.kind = MixCommand::Kind::Start;
        c.voice = voice;
        c.clip = &clip;
        c.params = params;
        c.position = position;
        mixer.apply(c);
    }
    void send(MixCommand::Kind kind, uint32_t voice, VoiceParams params = {}) {
        MixCommand c;
        c.kind = kind;
        c.voice = voice;
        c.params = params;
        mixer.apply(c);
    }
    // Sets gain and halt together: leaving out the second argument lifts an earlier halt.
    void master(float gain, bool halted = false) {
        MixCommand c;
        c.kind = MixCommand::Kind::Master;
        c.master = gain;
        c.halted = halted;
        mixer.apply(c);
    }
    // `frames` of the left channel; the right one is checked to match for mono clips.
    std::vector<float> render(int frames, std::vector<float>* right = nullptr) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        mixer.render(out.data(), frames);
        std::vector<float> l, r;
        for (int k = 0; k < frames; ++k) {
            l.push_back(out[2 * k]);
            r.push_back(out[2 * k + 1]);
        }
        // Asking for the right channel turns off the check that both sides match, as a stereo clip
        // needs.
        if (right)
            *right = r;
        else
            EXPECT_EQ(l, r) << "a mono clip sounds the same on both sides";
        return l;
    }
    std::vector<uint32_t> retired() {
        std::vector<uint32_t> ids;
        mixer.takeRetired([&](uint32_t id) { ids.push_back(id); });
        return ids;
    }

    Mixer mixer{kMixRate, 8};
};

TEST_F(audio_mixer, PlaysTheClipsSamplesAtItsOwnRateThenRetires) {
    const ClipSamples clip = mono(kMixRate, {0.1f, 0.2f, 0.3f, 0.4f});
    start(7, clip);
    EXPECT_THAT(render(6), testing::Pointwise(testing::FloatEq(), std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0, 0}));
    EXPECT_THAT(retired(), testing::ElementsAre(7u));
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

// The expected count is 100 * kMixRate / clipRate / pitch: a 500 Hz clip at pitch 2 gives 100 * 2
// / 2 = 100 frames.
struct Rate {
    int clipRate;
    float pitch;
    int frames;  // output frames the 100-frame clip lasts
};

class audio_mixer_rate : public audio_mixer, public testing::WithParamInterface<Rate> {};

TEST_P(audio_mixer_rate, DurationFollowsPitchAndClipRate) {
    const ClipSamples clip = mono(GetParam().clipRate, std::vector<float>(100, 0.5f));
    VoiceParams p;
    p.pitch = GetParam().pitch;
    start(1, clip, p);
    // Longer than the slowest case, 200 frames, so the voice has ended by the retired check.
    const std::vector<float> out = render(500);
    EXPECT_EQ(soundingFrames(out), GetParam().frames);
    EXPECT_THAT(retired(), testing::ElementsAre(1u));
}

INSTANTIATE_TEST_SUITE_P(Cases, audio_mixer_rate,
                         testing::Values(Rate{kMixRate, 1.0f, 100}, Rate{kMixRate, 2.0f, 50}, Rate{kMixRate, 0.5f, 200},
                                         Rate{kMixRate / 2, 1.0f, 200}, Rate{2 * kMixRate, 1.0f, 50},
                                         Rate{kMixRate / 2, 2.0f, 100}));

TEST_F(audio_mixer, SlowPlaybackInterpolatesBetweenSamples) {
    const ClipSamples clip = mono(kMixRate, {0.0f, 0.4f, 0.8f});
    VoiceParams p;
    p.pitch = 0.5f;
    start(1, clip, p);
    // Half pitch reads positions 0, 0.5, 1, 1.5 and 2; position 0.5 lies midway between 0.0 and
    // 0.4, hence 0.2.
    EXPECT_THAT(render(5), testing::Pointwise(testing::FloatNear(1e-6f), std::vector<float>{0.0f, 0.2f, 0.4f, 0.6f, 0.8f}));
}

TEST_F(audio_mixer, StereoClipsKeepTheirSides) {
    const ClipSamples clip{kMixRate, 2, {0.25f, -0.5f, 0.75f, 0.125f}};
    start(1, clip);
    std::vector<float> right;
    const std::vector<float> left = render(2, &right);
    EXPECT_THAT(left, testing::ElementsAre(0.25f, 0.75f));
    EXPECT_THAT(right, testing::ElementsAre(-0.5f, 0.125f));
}

TEST_F(audio_mixer, LoopsRunOnWithoutAGap) {
    const ClipSamples clip = mono(kMixRate, {0.1f, 0.2f, 0.3f});
    VoiceParams p;
    p.loop = true;
    start(1, clip, p);
    const std::vector<float> out = render(10);
    EXPECT_THAT(out, testing::Pointwise(testing::FloatEq(),
                                        std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
    EXPECT_TRUE(retired().empty());
}

TEST_F(audio_mixer, StartsPartWayWhenAskedTo) {
    const ClipSamples clip = mono(kMixRate, {0.1f, 0.2f, 0.3f, 0.4f});
    // 0.002 s at 1000 Hz is two samples in, so 0.3 comes first.
    start(1, clip, {}, 0.002);
    EXPECT_THAT(render(3), testing::Pointwise(testing::FloatEq(), std::vector<float>{0.3f, 0.4f, 0.0f}));
}

TEST_F(audio_mixer, StopFadesOutWithinTheRampThenRetires) {
    const ClipSamples clip = mono(kMixRate, std::vector<float>(1000, 1.0f));
    start(3, clip);
    render(10);
    send(MixCommand::Kind::Stop, 3);
    const std::vector<float> out = render(20);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    // Sorted when read backwards means never rising when read forwards, and the silent tail fits
    // that too.
    EXPECT_TRUE(std::is_sorted(out.rbegin(), out.rend())) << "falls steadily";
    // The fade gives 1.0, 0.8, 0.6, 0.4 and 0.2 before silence.
    EXPECT_EQ(soundingFrames(out), kRamp);
    EXPECT_THAT(retired(), testing::ElementsAre(3u));
}

TEST_F(audio_mixer, GainChangesRampInsteadOfJumping) {
    const ClipSamples clip = mono(kMixRate, std::vector<float>(1000, 1.0f));
    start(1, clip);
    VoiceParams p;
    p.gain = 0.5f;
    send(MixCommand::Kind::Update, 1, p);
    // The gain falls by 1 / kRamp = 0.2 a frame until it meets its target: 1.0, 0.8, 0.6, then 0.5
    // at frame 3.
    const std::vector<float> out = render(10);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], 0.8f);
    EXPECT_FLOAT_EQ(out[3], 0.5f);
    EXPECT_FLOAT_EQ(out[9], 0.5f);
}

TEST_F(audio_mixer, PausedVoicesHoldTheirPlace) {
    std::vector<float> ramp(100);
    std::iota(ramp.begin(), ramp.end(), 0.0f);
    // Sample k holds k / 100, so an output value at full gain tells the position in the clip.
    for (float& s : ramp) s /= 100;
    const ClipSamples clip = mono(kMixRate, ramp);
    start(1, clip);
    render(10);
    VoiceParams paused;
    paused.paused = true;
    send(MixCommand::Kind::Update, 1, paused);
    const std::vector<float> fading = render(20);
    EXPECT_EQ(soundingFrames(fading), kRamp);
    send(MixCommand::Kind::Update, 1, {});
    // Ten frames heard, five fading out and five coming back put the last frame at sample 20, or
    // 0.2; the fifteen silent frames did not move the clip.
    const std::vector<float> resumed = render(kRamp + 1);
    // Carries on right after the frames heard while fading; the gain comes back up first.
    EXPECT_FLOAT_EQ(resumed[kRamp], ramp[10 + kRamp + kRamp]);
    EXPECT_TRUE(retired().empty());
}

TEST_F(audio_mixer, MasterLevelScalesEverything) {
    master(0.5f);  // nothing plays yet, so it applies at once
    const ClipSamples clip = mono(kMixRate, std::vector<float>(100, 0.6f));
    start(1, clip);
    EXPECT_FLOAT_EQ(peak(render(10)), 0.3f);
}

TEST_F(audio_mixer, HaltFadesToSilenceAndResumesWhereItStopped) {
    std::vector<float> ramp(100);
    for (size_t k = 0; k < ramp.size(); ++k) ramp[k] = static_cast<float>(k) / 100;
    const ClipSamples clip = mono(kMixRate, ramp);
    start(1, clip);
    render(10);
    master(1.0f, true);
    // Of 50 frames only the ramp is heard; had the clip run on, it would be at sample 60 instead
    // of 15.
    EXPECT_EQ(soundingFrames(render(50)), kRamp);
    master(1.0f, false);
    const std::vector<float> out = render(kRamp + 1);
    // The master comes back up over the ramp; after it the clip is 2 * kRamp frames further on.
    EXPECT_FLOAT_EQ(out[kRamp], ramp[10 + 2 * kRamp]);
}

TEST_F(audio_mixer, VoicesAddUpAndTheSumIsClipped) {
    const ClipSamples a = mono(kMixRate, std::vector<float>(10, 0.25f));
    const ClipSamples b = mono(kMixRate, std::vector<float>(10, 0.5f));
    const ClipSamples loud = mono(kMixRate, std::vector<float>(10, 0.75f));
    start(1, a);
    start(2, b);
    // One frame is enough: the sum is 0.25 + 0.5 = 0.75, and the loud voice takes it to 1.5, which
    // is cut to 1.0.
    EXPECT_FLOAT_EQ(render(1)[0], 0.75f);
    start(3, loud);
    EXPECT_FLOAT_EQ(render(1)[0], 1.0f);
}

TEST_F(audio_mixer, AStartBeyondCapacityIsRetiredAtOnce) {
    const ClipSamples clip = mono(kMixRate, std::vector<float>(100, 0.1f));
    // Nine starts for eight places: the newcomer is turned away and the running voices keep
    // theirs.
    for (uint32_t id = 1; id <= 9; ++id) start(id, clip);
    EXPECT_EQ(mixer.voiceCount(), 8u);
    EXPECT_THAT(retired(), testing::ElementsAre(9u));
}

TEST(audio_spsc_ring, KeepsOrderRefusesWhenFullAndWrapsAround) {
    platform::SpscRing<int> ring(4);
    int next = 0, expected = 0, got = 0;
    // A round fills the ring and takes out three, leaving one behind, so later rounds add three: 0
    // to 3, then 4 to 6. The five rounds push 16 values through four places, which forces the
    // wrap-around.
    for (int round = 0; round < 5; ++round) {
        while (ring.push(next)) ++next;
        EXPECT_EQ(next - expected, 4) << "holds exactly its capacity";
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(ring.pop(got));
            EXPECT_EQ(got, expected++);
        }
    }
    while (ring.pop(got)) EXPECT_EQ(got, expected++);
    EXPECT_EQ(expected, next);
    EXPECT_FALSE(ring.pop(got));
}

}  // namespace
}  // namespace audiotest

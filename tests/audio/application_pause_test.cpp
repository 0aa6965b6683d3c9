// The application pause on the recording backend: what plays is paused with the app and
// resumed with it, in place; what the game paused itself stays paused.

#include <gmock/gmock.h>

#include "audio_test_support.h"

namespace audiotest {
namespace {

// Sets up two sources on clips of different loudness and reads the results from the recorded
// events, the play position and the recorded output.
class ApplicationPauseTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // The levels differ so that a peak tells the sounds apart, 0.5 for the tone and 0.25 for
        // the blip. Ten seconds is 500 frames of kDt, far more than any test here runs, so neither
        // clip reaches its end.
        tone = constantClip("tone", kRate, 10.0, 0.5f);
        blip = constantClip("blip", kRate, 10.0, 0.25f);
        music = sourceObject("Music", tone.get());
        music->loop = true;
        effect = sourceObject("Effect", blip.get());
    }
    // Keeps only the pause and unpause events, in order, each as text such as "pause tone".
    std::vector<std::string> changes() const {
        std::vector<std::string> out;
        for (const AudioEvent& e : events())
            if (e.kind == AudioEvent::Kind::Pause || e.kind == AudioEvent::Kind::UnPause)
                out.push_back(std::string(platform::toString(e.kind)) + " " + e.clip);
        return out;
    }

    std::unique_ptr<AudioClip> tone, blip;
    AudioSource* music = nullptr;
    AudioSource* effect = nullptr;
};

using audio_application_pause = ApplicationPauseTest;

TEST_F(audio_application_pause, WhatPlaysPausesWithTheAppAndResumesInPlace) {
    music->Play();
    effect->Play();
    steps(5);
    effect->Pause();  // the game's own pause
    // Drops the event of the game's own pause, so changes() lists just what the application pause
    // causes.
    recording->clearEvents();

    world->setApplicationPaused(true);
    steps(1);  // the pause takes effect as this frame begins
    EXPECT_THAT(changes(), testing::ElementsAre("pause tone"));
    const float at = music->time();
    // Five frames of 0.02 s give 0.1 s; the frame in which the pause begins adds nothing.
    EXPECT_NEAR(at, 5 * kDt, 1e-5);
    steps(50);
    EXPECT_FLOAT_EQ(music->time(), at) << "the music holds its place";
    EXPECT_TRUE(music->isPlaying()) << "held by the app, not paused by the game";
    // Output frames 10 to 49 lie wholly inside the pause, which began after five, so the fade-out
    // is already over.
    EXPECT_FLOAT_EQ(peak(left(10 * kPerFrame, 40 * kPerFrame)), 0.0f) << "silence while paused";

    world->setApplicationPaused(false);
    steps(1);
    EXPECT_THAT(changes(), testing::ElementsAre("pause tone", "unpause tone"));
    EXPECT_FALSE(effect->isPlaying()) << "what the game paused stays paused";
    steps(5);
    // One frame plus five since the resume: 0.1 + 6 * 0.02 = 0.22 s.
    EXPECT_NEAR(music->time(), at + 6 * kDt, 1e-5);
    // 5 + 1 + 50 frames came before the resume and one more carried it out, so the check starts
    // after 57, and past the fade-in as well.
    const int64_t back = 57 * kPerFrame;
    EXPECT_FLOAT_EQ(peak(left(back + kRampFrames, 4 * kPerFrame)), 0.5f) << "the music is heard again";
}

TEST_F(audio_application_pause, ASoundStartedWhileTheAppIsPausedWaitsForIt) {
    world->setApplicationPaused(true);
    steps(2);
    music->Play();  // a script, between held frames
    steps(10);
    EXPECT_NEAR(music->time(), 0.0, 1e-9);
    EXPECT_FLOAT_EQ(peak(left()), 0.0f);
    world->setApplicationPaused(false);
    steps(3);
    EXPECT_NEAR(music->time(), 3 * kDt, 1e-5);
    // The sound began while already held, so no pause event precedes the unpause.
    EXPECT_THAT(changes(), testing::ElementsAre("unpause tone"));
}

TEST_F(audio_application_pause, TheGamesPauseAndTheAppsAreApart) {
    music->Play();
    steps(2);
    world->setApplicationPaused(true);
    steps(1);
    // The source is already held by the app, yet this call must still be remembered once the app
    // returns.
    music->Pause();  // paused by the game too while the app is away
    world->setApplicationPaused(false);
    steps(3);
    EXPECT_FALSE(music->isPlaying()) << "the app's resume does not undo the game's pause";
    EXPECT_NEAR(music->time(), 2 * kDt, 1e-5);
    music->UnPause();
    steps(2);
    // Two frames before the pause and two after UnPause count; the four in between do not.
    EXPECT_NEAR(music->time(), 4 * kDt, 1e-5);
}

}  // namespace
}  // namespace audiotest

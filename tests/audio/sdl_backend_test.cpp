// The SDL backend on SDL's "dummy" driver, which runs a real audio thread without a device:
// opening, mixing through the thread hand-off while frames run, and closing cleanly (the
// sanitizers watch the two threads). Nothing here waits on the audio thread.

#include <gmock/gmock.h>

#include "audio_test_support.h"
#include "platform/audio/sdl_backend.h"
#include "tests/support/must_run.h"

namespace audiotest {
namespace {

TEST(audio_sdl, OpensPlaysAndClosesOnTheDummyDriver) {
    ensureAudioTypes();
    std::string error;
    auto backend = platform::SdlAudioBackend::open(error, "dummy");
    if (!backend) CC_SKIP_UNLESS_CI("no dummy audio driver: " + error);
    EXPECT_THAT(backend->name(), testing::StartsWith("sdl (dummy, "));
    EXPECT_GT(backend->sampleRate(), 0);

    platform::log::setStderrEnabled(false);
    auto world = std::make_unique<platform::World>();
    auto audio = std::make_unique<AudioSystem>(*world, std::move(backend));
    const auto clip = constantClip("hum", 8000, 0.2, 0.25f);
    GameObject* o = world->createObject("Speaker");
    auto* source = o->addComponent<AudioSource>();
    source->clip = clip.get();
    source->Play();
    source->PlayOneShot(clip.get());
    for (int k = 0; k < 30; ++k) {
        if (k == 10) source->pitch = 1.5f;
        if (k == 15) AudioListener::volume = 0.5f;
        world->runFrame(1.0 / 60.0);
    }
    EXPECT_FALSE(source->isPlaying());
    AudioListener::volume = 1.0f;
    audio.reset();
    world.reset();
    platform::log::setStderrEnabled(true);
}

// On a machine without a sound card SDL's ALSA driver fails to open, and libasound prints its
// reasons ("ALSA lib pcm.c:...: Unknown PCM default") to stderr unless they are taken over.
TEST(audio_sdl, TheDefaultDriversOwnComplaintsStayOffTheTerminal) {
    platform::log::setStderrEnabled(false);
    std::vector<std::string> debugLines;
    const int sink = platform::log::addSink([&](platform::log::Level level, std::string_view line) {
        if (level == platform::log::Level::Debug) debugLines.emplace_back(line);
    });
    testing::internal::CaptureStderr();
    std::string error;
    auto backend = platform::SdlAudioBackend::open(error);
    const bool opened = backend != nullptr;
    backend.reset();
    const std::string terminal = testing::internal::GetCapturedStderr();
    platform::log::removeSink(sink);
    platform::log::setStderrEnabled(true);
    EXPECT_THAT(terminal, testing::Not(testing::HasSubstr("ALSA lib"))) << terminal;
    if (!opened && error.find("ALSA") != std::string::npos) {
        EXPECT_THAT(debugLines, testing::Contains(testing::HasSubstr("audio: ALSA ")))
            << "what ALSA said is kept as debug lines";
    }
}

TEST(audio_sdl, AnUnknownDriverIsReportedNotThrown) {
    std::string error;
    EXPECT_EQ(platform::SdlAudioBackend::open(error, "no-such-driver"), nullptr);
    EXPECT_THAT(error, testing::Not(testing::IsEmpty()));
}

}  // namespace
}  // namespace audiotest

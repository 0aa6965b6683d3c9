// The game's committed sounds (content/sounds, made by tools/soundsynth): each reads as a
// small mono clip, and the loops join up without a click.

#include <gmock/gmock.h>

#include <filesystem>

#include "audio_test_support.h"

namespace audiotest {
namespace {

// Loads the shipped sound files from the content folder and holds them to limits on format,
// length, file size and level. A table row gives a file, whether it loops and its allowed length,
// and runs through both parameterized tests. Whether a file counts as music is read from its name,
// which decides between a size limit of its own and one shared by the music files.
struct GameSound {
    const char* file;
    bool loops;
    double minSeconds, maxSeconds;
};

void PrintTo(const GameSound& s, std::ostream* os) { *os << s.file; }

const GameSound kSounds[] = {
    {"click.wav", false, 0.01, 0.2},         {"bubble.wav", false, 0.05, 0.5},
    {"coin.wav", false, 0.1, 1.0},           {"horn.wav", false, 0.3, 1.5},
    {"reverse.wav", true, 0.3, 1.5},         {"explosion.wav", false, 0.5, 2.0},
    {"camera_shutter.wav", false, 0.1, 0.6}, {"level_complete.wav", false, 0.5, 3.0},
    {"level_fail.wav", false, 0.5, 3.0},     {"engine.wav", true, 0.25, 2.0},
    {"menu_music.wav", true, 8.0, 40.0},     {"gameplay_music.wav", true, 8.0, 40.0},
};

std::filesystem::path soundFile(const char* file) { return std::filesystem::path(CC_CONTENT_DIR) / "sounds" / file; }

bool isMusic(const GameSound& s) { return std::string(s.file).find("music") != std::string::npos; }

class audio_content_sound : public testing::TestWithParam<GameSound> {};

TEST_P(audio_content_sound, IsASmallMonoClip) {
    const GameSound& s = GetParam();
    auto clip = AudioClip::load(soundFile(s.file));
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GE(clip->frequency(), 16000);
    EXPECT_LE(clip->frequency(), 22050);
    EXPECT_GE(clip->length(), s.minSeconds);
    EXPECT_LE(clip->length(), s.maxSeconds);
    // Non-music files must stay below 61440 bytes apiece; music is limited as a group in the last
    // test.
    if (!isMusic(s)) {
        EXPECT_LT(std::filesystem::file_size(soundFile(s.file)), 60u * 1024);
    }
    const auto& data = clip->samples()->data;
    EXPECT_GT(peak(data), 0.3f) << "audible";
    EXPECT_LT(peak(data), 1.0f) << "not clipped";
}

TEST_P(audio_content_sound, LoopsJoinUpAndOneShotsStartAndEndQuietly) {
    const GameSound& s = GetParam();
    auto clip = AudioClip::load(soundFile(s.file));
    const auto& d = clip->samples()->data;
    // The largest step between neighbouring samples becomes the limit for the jump from the last
    // sample back to the first.
    float steepest = 0;
    for (size_t k = 1; k < d.size(); ++k) steepest = std::max(steepest, std::fabs(d[k] - d[k - 1]));
    if (s.loops) {
        // Going round is no bigger a step than the sound takes anyway.
        EXPECT_LE(std::fabs(d.front() - d.back()), steepest);
    } else {
        // Silence lies on the other side of a one-shot's ends, so a larger first or last sample
        // would be heard as a click.
        EXPECT_LT(std::fabs(d.front()), 0.02f);
        EXPECT_LT(std::fabs(d.back()), 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Game, audio_content_sound, testing::ValuesIn(kSounds), [](const auto& info) {
    // Test names may not hold a dot, so coin.wav becomes coin.
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

TEST(audio_content, TheMusicLoopsTogetherStayUnderOneAndAHalfMegabytes) {
    uintmax_t bytes = 0;
    for (const GameSound& s : kSounds)
        if (isMusic(s)) bytes += std::filesystem::file_size(soundFile(s.file));
    EXPECT_LT(bytes, 1500u * 1000);
}

}  // namespace
}  // namespace audiotest

// Reading WAV files: the PCM layouts the game uses come out as the mixer's floats; anything
// else is refused with a message that starts with the file's name.

#include <gmock/gmock.h>

#include "audio_test_support.h"
#include "platform/audio/wav_file.h"

namespace audiotest {
namespace {

using platform::AudioFileError;

// The expected samples stand in file order with the channels interleaved, so the frame count is
// their number divided by channels. They are worked out by hand rather than computed from the
// layout, which keeps the decoder from being checked against itself.
struct GoodFile {
    const char* name;
    WavLayout layout;
    int channels;
    int rate;
    std::vector<float> samples;
};

// GoogleTest finds this overload through the argument's namespace; without it a failing case would
// be printed as a dump of the struct's bytes.
void PrintTo(const GoodFile& g, std::ostream* os) { *os << g.name; }

// bits is left at WavLayout's default, so these cases depend on that default meaning 16-bit
// samples.
WavLayout layout16(uint16_t channels, uint32_t rate, std::vector<int16_t> samples) {
    WavLayout s;
    s.channels = channels;
    s.rate = rate;
    s.data = pcm16(samples);
    return s;
}

WavLayout layout8(uint16_t channels, uint32_t rate, std::vector<uint8_t> samples) {
    WavLayout s;
    s.channels = channels;
    s.rate = rate;
    s.bits = 8;
    s.data = std::move(samples);
    return s;
}

// The layout is taken by value, so the change is made to a copy and the call can be wrapped round
// any other builder in the table.
WavLayout extensible(WavLayout s) {
    s.extensible = true;
    return s;
}

WavLayout withLeadingChunk(WavLayout s) {
    s.listChunkFirst = true;
    return s;
}

// 16-bit samples are divided by 32768: 16384 gives 0.5, -32768 gives exactly -1 and 32767 stays
// just under 1. 8-bit samples are unsigned with silence at 128, so 192 gives (192 - 128) / 128 =
// 0.5, 0 gives -1 and 255 gives 127/128.
const GoodFile kGoodFiles[] = {
    {"Mono16", layout16(1, 8000, {0, 16384, -32768, 32767}), 1, 8000, {0.0f, 0.5f, -1.0f, 32767 / 32768.0f}},
    {"Stereo16", layout16(2, 44100, {100, -100, 8192, -8192}), 2, 44100,
     {100 / 32768.0f, -100 / 32768.0f, 0.25f, -0.25f}},
    {"Mono8", layout8(1, 11025, {128, 192, 0, 255}), 1, 11025, {0.0f, 0.5f, -1.0f, 127 / 128.0f}},
    {"Stereo8", layout8(2, 22050, {64, 128, 160, 96}), 2, 22050, {-0.5f, 0.0f, 0.25f, -0.25f}},
    {"Extensible16", extensible(layout16(1, 16000, {-16384, 16384})), 1, 16000, {-0.5f, 0.5f}},
    {"OddChunkBeforeFormat", withLeadingChunk(layout16(1, 8000, {4096})), 1, 8000, {0.125f}},
};

// Each case writes its file to a folder of its own.
class TempFolder {
public:
    // The name comes from the running test, so a TempFolder has to be made while one runs, as the
    // fixtures' members are. Parameterised names contain slashes, which would make nested folders;
    // Mono16 ends up in cc_audio_Layouts_audio_wav_good_DecodesToInterleavedFloats_Mono16.
    TempFolder() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / ("cc_audio_" + name);
        // Clears what an interrupted run may have left behind. The folder is not created here;
        // that is left to whoever writes into it.
        std::filesystem::remove_all(dir_);
    }
    ~TempFolder() { std::filesystem::remove_all(dir_); }
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
};

class audio_wav_good : public testing::TestWithParam<GoodFile> {
protected:
    TempFolder folder;
};

TEST_P(audio_wav_good, DecodesToInterleavedFloats) {
    const GoodFile& g = GetParam();
    writeFile(folder.path() / "good.wav", wavBytes(g.layout));
    // The first path is the one opened; the second is the name to be used in messages.
    const platform::ClipSamples s = platform::readWavFile(folder.path() / "good.wav", "sounds/good.wav");
    EXPECT_EQ(s.channels, g.channels);
    EXPECT_EQ(s.rate, g.rate);
    EXPECT_EQ(s.frames(), static_cast<int64_t>(g.samples.size()) / g.channels);
    // Pointwise also fails when the two lengths differ, and FloatEq allows a few units in the last
    // place.
    EXPECT_THAT(s.data, testing::Pointwise(testing::FloatEq(), g.samples));
}

INSTANTIATE_TEST_SUITE_P(Layouts, audio_wav_good, testing::ValuesIn(kGoodFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// bytes is a function, so a case's file is built inside its own test and not while the table is
// initialised. message is only a part of the expected text.
struct BadFile {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    const char* message;
};

void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

// Six 16-bit samples make 12 bytes of data behind a 44-byte header; the truncation cases and
// formatBody count on these sizes.
std::vector<uint8_t> good() { return wavBytes(layout16(1, 8000, {1, 2, 3, 4, 5, 6})); }

// keep must not exceed the current size, or resize would pad the file with zeros instead of
// shortening it.
std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t keep) {
    bytes.resize(keep);
    return bytes;
}

// Builds a file from just the chunks given, in the order given, for the missing and misplaced
// chunk cases that wavBytes is not asked to make.
std::vector<uint8_t> chunksOnly(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
    for (const auto& [id, data] : chunks) {
        body.insert(body.end(), id.begin(), id.end());
        const auto n = static_cast<uint32_t>(data.size());
        // The size is little-endian and only its low two bytes are filled in, which is enough for
        // bodies under 65536 bytes. The bodies used here have even lengths, so no padding byte is
        // due after them.
        body.insert(body.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), 0, 0});
        body.insert(body.end(), data.begin(), data.end());
    }
    // The RIFF size stays zero; the cases built here expect complaints about chunks, so they
    // depend on the reader getting past that field.
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The fmt chunk's body of a good mono 16-bit file.
std::vector<uint8_t> formatBody() {
    const std::vector<uint8_t> file = good();
    // The RIFF header takes 12 bytes and the chunk's id and size another 8, so the body starts at
    // 20; its 16 bytes end at 36.
    return {file.begin() + 20, file.begin() + 36};
}

// Starts from a sound mono layout and lets the case change it, so the refusal can be put down to
// that change.
WavLayout spoiled(std::function<void(WavLayout&)> spoil) {
    WavLayout s = layout16(1, 8000, {1, 2});
    spoil(s);
    return s;
}

// Each file is meant to reach one particular check. Cutting 3 bytes leaves 9 of the 12 data bytes;
// keeping 30 bytes stops 10 bytes into the format's 16. Three samples in stereo are 6 bytes
// against a 4-byte frame, and the 24-bit case carries 3 bytes, one whole frame, so its length is
// not what is wrong.
const BadFile kBadFiles[] = {
    {"EmptyFile", [] { return std::vector<uint8_t>{}; }, "not a WAV file"},
    {"WrongMagic", [] { auto b = good(); b[3] = 'X'; return b; }, "not a WAV file"},
    {"NotWave", [] { auto b = good(); b[8] = 'A'; return b; }, "not a WAV file"},
    {"TruncatedData", [] { auto b = good(); return cut(b, b.size() - 3); }, "truncated: the data chunk holds 9 of 12 bytes"},
    {"TruncatedInFormat", [] { return cut(good(), 30); }, "truncated: the 'fmt ' chunk runs past the end"},
    {"DataEndsInsideAFrame", [] { return wavBytes(layout16(2, 8000, {1, 2, 3})); }, "ends inside a sample frame"},
    {"EmptyData", [] { return wavBytes(layout16(1, 8000, {})); }, "the data chunk is empty"},
    {"NoDataChunk", [] { return chunksOnly({{"fmt ", formatBody()}}); }, "no data chunk"},
    {"NoFormatChunk", [] { return chunksOnly({{"LIST", {1, 2}}}); }, "no fmt chunk"},
    {"DataBeforeFormat", [] { return chunksOnly({{"data", {1, 2}}, {"fmt ", formatBody()}}); },
     "the data chunk comes before the fmt chunk"},
    {"TwentyFourBit", [] { return wavBytes(spoiled([](WavLayout& s) { s.bits = 24; s.data = {1, 2, 3}; })); },
     "24-bit samples"},
    {"FloatSamples", [] { return wavBytes(spoiled([](WavLayout& s) { s.format = 3; })); }, "not PCM (format 3)"},
    {"ThreeChannels", [] { return wavBytes(spoiled([](WavLayout& s) { s.channels = 3; s.data = pcm16({1, 2, 3}); })); },
     "3 channels"},
    {"BlockSizeMismatch", [] { return wavBytes(spoiled([](WavLayout& s) { s.blockAlign = 4; })); },
     "the block size 4 does not fit"},
    {"ZeroRate", [] { return wavBytes(spoiled([](WavLayout& s) { s.rate = 0; })); }, "bad sample rate 0"},
};

class audio_wav_bad : public testing::TestWithParam<BadFile> {
protected:
    TempFolder folder;
};

TEST_P(audio_wav_bad, IsRefusedNamingTheFile) {
    writeFile(folder.path() / "bad.wav", GetParam().bytes());
    try {
        AudioClip::load(folder.path() / "bad.wav", "sounds/bad.wav");
        // Reached only when load returns normally. An exception of another type passes the handler
        // below and fails the test as well.
        FAIL() << "accepted";
    } catch (const AudioFileError& e) {
        EXPECT_THAT(e.what(), testing::StartsWith("sounds/bad.wav: "));
        EXPECT_THAT(e.what(), testing::HasSubstr(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, audio_wav_bad, testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

class audio_wav_file : public testing::Test {
protected:
    TempFolder folder;
    // Bound to the path inside folder, so it must stay declared after it: members are initialised
    // in order of declaration.
    const std::filesystem::path& dir = folder.path();
};

TEST_F(audio_wav_file, ClipIsNamedAfterTheFileAndKnowsItsLength) {
    // 2000 interleaved values in two channels are 1000 frames, and 1000 / 4000 Hz gives the 0.25 s
    // expected below.
    writeFile(dir / "horn.wav", wavBytes(layout16(2, 4000, std::vector<int16_t>(2 * 1000, 7))));
    auto clip = AudioClip::load(dir / "horn.wav");
    EXPECT_EQ(clip->name(), "horn");
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 4000);
    EXPECT_EQ(clip->sampleFrames(), 1000);
}

TEST_F(audio_wav_file, MissingOrTruncatedFilesAreRefusedWithTheirName) {
    EXPECT_THAT([&] { AudioClip::load(dir / "none.wav", "sounds/none.wav"); },
                testing::ThrowsMessage<AudioFileError>(
                    testing::StrEq("sounds/none.wav: cannot read the file: there is no such file")));
    // A directory with a sound's name exists but cannot be read as a file, and it gets a message
    // different from the missing one.
    std::filesystem::create_directories(dir / "folder.wav");
    EXPECT_THAT([&] { AudioClip::load(dir / "folder.wav", "sounds/folder.wav"); },
                testing::ThrowsMessage<AudioFileError>(
                    testing::StrEq("sounds/folder.wav: cannot read the file: it is a directory")));
    auto bytes = good();
    // The missing byte is the second half of the last sample. No display name is passed this time,
    // so the message has to start with the full path.
    writeFile(dir / "short.wav", cut(bytes, bytes.size() - 1));
    EXPECT_THAT([&] { AudioClip::load(dir / "short.wav"); },
                testing::ThrowsMessage<AudioFileError>(testing::StartsWith((dir / "short.wav").string() + ": truncated")));
}

}  // namespace
}  // namespace audiotest

/*
 * Turns WAV bytes into float samples by walking the chunks from byte 12 on: the fmt chunk is
 * checked and kept, the data chunk is only located, and the samples are converted after the walk.
 * parseFormat lets through only layouts that the conversion can handle, so the code behind it
 * divides by the block size and sample width without testing for zero. Bad bytes are reported by
 * throwing AudioFileError with the given name in front.
 */
#include "platform/audio/wav_file.h"

#include <cstring>

#include "platform/scene/content_files.h"
#include "platform/scene/scene_error.h"

namespace platform {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) {
    // Widened before shifting: p[3] << 24 as an int would overflow for bytes of 128 and up.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    uint32_t rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

Format parseFormat(const uint8_t* p, uint32_t size, const std::string& name) {
    // Declared to return a Format only so that a check can be written as return fail(...); it
    // throws before returning anything.
    auto fail = [&](const std::string& why) -> Format { throw AudioFileError(name + ": " + why); };
    if (size < 16) return fail("the fmt chunk is too short");
    Format f;
    f.tag = u16(p);
    f.channels = u16(p + 2);
    f.rate = u32(p + 4);
    f.blockAlign = u16(p + 12);
    f.bits = u16(p + 14);
    if (f.tag == kFormatExtensible) {
        // The sub-format GUID starts with the plain format code.
        if (size < 40) return fail("the fmt chunk is too short");
        f.tag = u16(p + 24);
    }
    if (f.tag != kFormatPcm) return fail("not PCM (format " + std::to_string(f.tag) + "); only 8- and 16-bit PCM is read");
    if (f.bits != 8 && f.bits != 16)
        return fail(std::to_string(f.bits) + "-bit samples; only 8- and 16-bit PCM is read");
    if (f.channels != 1 && f.channels != 2)
        return fail(std::to_string(f.channels) + " channels; only mono and stereo are read");
    if (f.rate == 0 || f.rate > 384000) return fail("bad sample rate " + std::to_string(f.rate));
    // 16-bit stereo needs 2 * 16 / 8 = 4 bytes per frame; any other value would make the later
    // whole-frame check meaningless.
    if (f.blockAlign != f.channels * f.bits / 8)
        return fail("the block size " + std::to_string(f.blockAlign) + " does not fit " +
                    std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
    return f;
}

}  // namespace

ClipSamples decodeWav(std::span<const uint8_t> bytes, const std::string& name) {
    auto fail = [&](const std::string& why) { throw AudioFileError(name + ": " + why); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        fail("not a WAV file (no RIFF/WAVE header)");

    // The RIFF size field is often wrong in the wild; the chunks themselves are what count.
    const uint8_t* end = bytes.data() + bytes.size();
    const uint8_t* p = bytes.data() + 12;
    bool haveFormat = false;
    Format format;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    while (end - p >= 8) {
        const uint32_t size = u32(p + 4);
        const uint8_t* body = p + 8;
        // Compares with the bytes left instead of forming body + size, which could point past the
        // buffer.
        if (static_cast<uint64_t>(end - body) < size) {
            if (std::memcmp(p, "data", 4) == 0)
                fail("truncated: the data chunk holds " + std::to_string(end - body) + " of " +
                     std::to_string(size) + " bytes");
            fail("truncated: the '" + std::string(reinterpret_cast<const char*>(p), 4) + "' chunk runs past the end");
        }
        if (std::memcmp(p, "fmt ", 4) == 0) {
            format = parseFormat(body, size, name);
            haveFormat = true;
        } else if (std::memcmp(p, "data", 4) == 0) {
            if (!haveFormat) fail("the data chunk comes before the fmt chunk");
            data = body;
            dataSize = size;
            // The first data chunk ends the walk, so what follows it is not looked at.
            break;
        }
        // Chunks are padded to an even length.
        const uint64_t step = 8 + static_cast<uint64_t>(size) + (size & 1);
        // A last chunk of odd size may lack its padding byte: size 5 asks for a step of 14, and
        // with 13 bytes left the walk stops rather than moving p past the end.
        if (static_cast<uint64_t>(end - p) < step) break;
        p += step;
    }
    if (!haveFormat) fail("no fmt chunk");
    if (!data) fail("no data chunk");
    if (dataSize == 0) fail("the data chunk is empty");
    if (dataSize % format.blockAlign != 0) fail("truncated: the data chunk ends inside a sample frame");

    ClipSamples out;
    out.rate = static_cast<int>(format.rate);
    out.channels = format.channels;
    // Counts samples over both channels, not frames: 400 bytes of 16-bit stereo give 200 samples,
    // which are 100 frames.
    const size_t count = dataSize / (format.bits / 8);
    out.data.resize(count);
    if (format.bits == 16) {
        // The cast to int16_t restores the sign: a stored 0x8000 reads as 32768, becomes -32768
        // and comes out as -1.
        for (size_t i = 0; i < count; ++i)
            out.data[i] = static_cast<int16_t>(u16(data + 2 * i)) / 32768.0f;
    } else {
        // 8-bit WAV samples are unsigned, centred on 128.
        for (size_t i = 0; i < count; ++i) out.data[i] = (static_cast<int>(data[i]) - 128) / 128.0f;
    }
    return out;
}

ClipSamples readWavFile(const std::filesystem::path& file, const std::string& name) {
    std::string bytes;
    try {
        bytes = readWholeFile(file, name);
    } catch (const SceneError& e) {
        throw AudioFileError(e.what());
    }
    return decodeWav(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), name);
}

}  // namespace platform

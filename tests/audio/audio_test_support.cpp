/*
 * Builds the inputs and the running system that the audio tests share. WAV bytes are put together
 * in memory from a layout, clips come from a function of the sample number, and recorded output is
 * measured by its peak or its last sounding frame. The fixture runs an AudioSystem on the world
 * over a recording backend, which the system owns while the fixture keeps a plain pointer for
 * reading events and samples. Types are registered before anything else in SetUp, and the
 * listener's static volume and pause are restored on both sides of a test because they outlast it.
 */
#include "audio_test_support.h"

#include <fstream>

#include "platform/audio/audio_types.h"
#include "platform/core/type_registry.h"

namespace audiotest {

void Player::describe(platform::TypeBuilder<Player>& t) {
    t.field("source", &Player::source)
        .field("oneShot", &Player::oneShot)
        .field("playNext", &Player::playNext);
}

void ensureAudioTypes() {
    platform::TypeRegistry& r = platform::registry();
    platform::registerCoreTypes(r);
    platform::registerAudioTypes(r);
    if (r.beginModule("audiotest")) r.component<Player>("AudioTestPlayer");
}

namespace {
// Little-endian, low byte first: 0x1234 becomes 34 12. Bits above the lowest sixteen are dropped.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Byte by byte: GCC 12 sees a range insert into an empty vector as an overflow (-Wstringop-overflow).
void tag(std::vector<uint8_t>& out, const char* t) {
    // Copies exactly four characters, so a shorter name must be padded with spaces, as "fmt " is.
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(t[k]));
}
}  // namespace

// The body is built first because the RIFF header needs its size, which counts "WAVE" but not the
// eight header bytes. With the default layout and four data bytes the body is 4 + 24 + 12 = 40
// bytes and the file 48.
std::vector<uint8_t> wavBytes(const WavLayout& s) {
    std::vector<uint8_t> body;
    tag(body, "WAVE");
    if (s.listChunkFirst) {
        tag(body, "LIST");
        put32(body, 3);
        // The chunk's size says 3 and leaves out the pad byte, so a reader has to round up to an
        // even offset to find the next chunk.
        body.insert(body.end(), {'a', 'b', 'c', 0});  // three bytes and the pad byte
    }
    // Stereo at 16 bits gives 2 * 16 / 8 = 4. A given value of 0 or more is written as it is, even
    // if it contradicts the format.
    const int align = s.blockAlign >= 0 ? s.blockAlign : s.channels * s.bits / 8;
    tag(body, "fmt ");
    // The extensible form adds a 2-byte size field and the 22 bytes it announces to the basic 16,
    // making 40. The real format code then moves to the start of the sub-format.
    put32(body, s.extensible ? 40 : 16);
    put16(body, s.extensible ? 0xFFFE : s.format);
    put16(body, s.channels);
    put32(body, s.rate);
    put32(body, s.rate * static_cast<uint32_t>(align));
    put16(body, static_cast<uint32_t>(align));
    put16(body, s.bits);
    if (s.extensible) {
        put16(body, 22);
        put16(body, s.bits);
        put32(body, s.channels == 2 ? 3 : 4);
        put16(body, s.format);  // the sub-format GUID begins with the format code
        body.insert(body.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    }
    tag(body, "data");
    put32(body, static_cast<uint32_t>(s.data.size()));
    body.insert(body.end(), s.data.begin(), s.data.end());
    std::vector<uint8_t> out;
    tag(out, "RIFF");
    put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> pcm16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    // The cast keeps the bit pattern of negative samples, so -1 is written as FF FF.
    for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

// Creates missing parent folders and replaces an existing file's content.
void writeFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::unique_ptr<AudioClip> makeClip(const std::string& name, int rate, int frames, const std::function<float(int)>& f) {
    platform::ClipSamples s;
    s.rate = rate;
    s.channels = 1;
    for (int k = 0; k < frames; ++k) s.data.push_back(f(k));
    return std::make_unique<AudioClip>(name, std::move(s));
}

std::unique_ptr<AudioClip> constantClip(const std::string& name, int rate, double seconds, float level) {
    // Rounds to the nearest frame, since plain truncation could lose one when the product falls
    // just below a whole number.
    return makeClip(name, rate, static_cast<int>(std::lround(seconds * rate)), [level](int) { return level; });
}

// The largest magnitude, whatever its sign. An empty range also gives 0, so a silence check means
// something only where output was recorded.
float peak(const std::vector<float>& samples) {
    float p = 0;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

// Searches from the end, so quiet gaps inside the sound still count: {0, 0.5, 0} gives 2. The
// index is signed so that an empty buffer starts at -1, skips the loop and gives 0.
int64_t soundingFrames(const std::vector<float>& samples, float threshold) {
    for (int64_t k = static_cast<int64_t>(samples.size()) - 1; k >= 0; --k)
        if (std::fabs(samples[static_cast<size_t>(k)]) > threshold) return k + 1;
    return 0;
}

void AudioTest::SetUp() {
    ensureAudioTypes();
    AudioListener::volume = 1.0f;
    AudioListener::pause = false;
    auto backend = std::make_unique<RecordingBackend>(kRate);
    // Taken before the move below, which leaves the local pointer empty.
    recording = backend.get();
    audio = std::make_unique<AudioSystem>(*world, std::move(backend));
}

// The old system goes before the new one is made, and its recording backend with it, so the
// pointer is cleared. events() and left() read through that pointer and can't be used after this
// call.
void AudioTest::useSilentBackend() {
    audio.reset();
    recording = nullptr;
    audio = std::make_unique<AudioSystem>(*world, std::make_unique<platform::SilentAudioBackend>());
}

void AudioTest::TearDown() {
    WorldFixture::TearDown();
    // The audio system leaves the world's frame before the world goes.
    audio.reset();
    AudioListener::volume = 1.0f;
    AudioListener::pause = false;
}

AudioSource* AudioTest::sourceObject(const std::string& name, AudioClip* clip, bool playOnAwake) {
    // Built detached so its fields are set before it wakes, as a scene would.
    GameObject* o = world->createDetached(name);
    auto* s = o->addComponent<AudioSource>();
    s->clip = clip;
    s->playOnAwake = playOnAwake;
    world->attachToScene(o);
    return s;
}

}  // namespace audiotest

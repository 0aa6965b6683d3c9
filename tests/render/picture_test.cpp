// Pictures: PNG and JPEG bytes decoded to RGBA textures, picture files named by texture
// references, and scenes whose pictures are missing or broken.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/render/picture.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "render_system_support.h"

namespace rendertest {
namespace {

using Bytes = std::vector<uint8_t>;

// ---- a PNG writer for fixtures of any colour type (deflate's stored blocks: no compression)

uint32_t crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
    // The value is inverted on entry and again on return. Passing an earlier result as `crc`
    // therefore undoes its final inversion and continues the same checksum over more bytes.
    crc = ~crc;
    for (size_t k = 0; k < n; ++k) {
        crc ^= p[k];
        // 0u - (crc & 1) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch. The constant is the
        // bit-reversed form, matching the shift to the right.
        for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Highest byte first, as PNG fields and the checksum at the end of a zlib stream need it:
// 0x00000103 is written as 00 00 01 03.
void put32(Bytes& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void chunk(Bytes& out, const char* type, const Bytes& data) {
    // The length counts the data alone, while the checksum at the end covers the four type letters
    // and the data. An IEND chunk thus has length 0 but still a checksum over its type.
    put32(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(body.data(), body.size()));
}

// Wraps the bytes as a zlib stream without compressing them: two header bytes, stored blocks, then
// the Adler-32 checksum of the raw bytes. This keeps the fixture writer free of a compressor while
// decoders still accept the result.
Bytes zlibStored(const Bytes& raw) {
    // Read as one big-endian number, the two header bytes must be a multiple of 31: 0x7801 is
    // 30721 = 31 * 991.
    Bytes z{0x78, 0x01};
    size_t at = 0;
    // Tests its condition at the end so that empty input still produces one final block; a stream
    // without a final block would be incomplete.
    do {
        // A stored block has a 16-bit length, so longer data is split: 70000 bytes become blocks
        // of 65535 and 4465.
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        // The lowest bit marks the last block and the two bits above it are zero for stored data.
        // The rest of the byte is padding, so each block starts on a whole byte.
        z.push_back(at + n == raw.size() ? 1 : 0);
        // The length and then its complement, both low byte first, the opposite of put32. For n =
        // 3 the four bytes are 03 00 FC FF.
        z.push_back(static_cast<uint8_t>(n)), z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n)), z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    // Adler-32 keeps two sums modulo 65521, the first starting at 1. A single byte of value 5
    // gives a = 6 and b = 6, written as 00 06 00 06.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    put32(z, (b << 16) | a);
    return z;
}

// Describes a picture without checking that its parts agree. The rows may be too few or too short
// for the stated size, and the refusal tests use that to build broken files.
struct PngSpec {
    PngSpec(uint32_t w, uint32_t h, uint8_t depth, uint8_t type, std::vector<Bytes> r, Bytes plte = {}, Bytes trns = {})
        : width(w), height(h), bitDepth(depth), colourType(type), rows(std::move(r)), palette(std::move(plte)),
          transparency(std::move(trns)) {}
    uint32_t width, height;
    uint8_t bitDepth, colourType;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    // For depths below 8 several samples share a byte, the leftmost in the highest bits, and each
    // row starts on a new byte.
    std::vector<Bytes> rows;       // packed samples of each row, top first
    Bytes palette, transparency;   // PLTE and tRNS
};

Bytes png(const PngSpec& s) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    put32(ihdr, s.width);
    put32(ihdr, s.height);
    // After depth and colour type come compression, filter method and interlacing, all 0: the
    // standard deflate, the standard filters and no interlacing.
    ihdr.insert(ihdr.end(), {s.bitDepth, s.colourType, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    // The palette has to come before the transparency chunk, whose entries refer to it, and both
    // before the image data.
    if (!s.palette.empty()) chunk(out, "PLTE", s.palette);
    if (!s.transparency.empty()) chunk(out, "tRNS", s.transparency);
    Bytes raw;
    for (const Bytes& row : s.rows) {
        // Every row in the stream starts with a byte naming its filter, so a row of n bytes takes
        // n + 1.
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), row.begin(), row.end());
    }
    chunk(out, "IDAT", zlibStored(raw));
    chunk(out, "IEND", {});
    return out;
}

// A JPEG of `w` x `h` pixels, left half `left` and right half `right`, through SDL_image.
Bytes jpeg(int w, int h, std::array<uint8_t, 3> left, std::array<uint8_t, 3> right) {
    // The RGBA32 format means bytes in the order R, G, B, A in memory on any machine, so the loop
    // below can write them one by one.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    EXPECT_NE(s, nullptr);
    // The check above does not stop the function, and the stopping kind cannot be used where a
    // value is returned. This line keeps a null surface from being written to.
    if (!s) return {};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are stepped by the pitch and not by w * 4, because a surface may pad its rows.
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            const auto& c = x < w / 2 ? left : right;
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "picture_test.jpg";
    EXPECT_EQ(IMG_SaveJPG(s, file.string().c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first argument stop the line from being read as a function
    // declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return bytes;
}

std::vector<int> pixel(const platform::PicturePixels& p, int x, int y) {
    // Widened to size_t before multiplying, so the index cannot overflow an int. Pixel (2, 1) of a
    // picture 3 wide starts at (1 * 3 + 2) * 4 = 20.
    const size_t k = (static_cast<size_t>(y) * p.width + x) * 4;
    return {p.rgba[k], p.rgba[k + 1], p.rgba[k + 2], p.rgba[k + 3]};
}

// ---- decoding

struct Format {
    const char* name;
    // The expected pixels hold four channels whatever the source has, so grey is repeated in three
    // channels and a missing alpha is 255.
    PngSpec spec;                           // 3 x 2 pixels
    std::vector<std::vector<int>> expected;  // RGBA, row by row, top first
};
void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

class PictureFormatTest : public testing::TestWithParam<Format> {};

TEST_P(PictureFormatTest, EveryPngColourTypeDecodesToRgbaTopRowFirst) {
    const Format& f = GetParam();
    platform::PicturePixels p;
    std::string error;
    ASSERT_TRUE(platform::decodePicturePixels(png(f.spec), p, error)) << error;
    ASSERT_EQ(p.width, 3);
    ASSERT_EQ(p.height, 2);
    // Exactly 24 bytes: rows of the decoded picture have no padding, which the index arithmetic in
    // pixel() relies on.
    ASSERT_EQ(p.rgba.size(), 3u * 2 * 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(pixel(p, x, y), f.expected[y * 3 + x]) << "pixel " << x << ", " << y;
}

const std::vector<std::vector<int>> kRgb = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                                            {10, 20, 30, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}};

// Sixteen-bit samples keep their high byte: 255, 9 becomes 255 and 128, 7 becomes 128. In
// GreyOneBit, 0b10100000 holds the pixels 1, 0, 1 and five padding bits. In PaletteFourBit, 0x01,
// 0x20 holds the indices 0, 1, 2 and one padding half-byte. A transparency list shorter than the
// palette leaves the remaining entries opaque, as in PaletteWithOneClearEntry, where entry 2 has
// no alpha of its own.
INSTANTIATE_TEST_SUITE_P(
    Pngs, PictureFormatTest,
    testing::Values(
        Format{"Rgb", {3, 2, 8, 2, {{255, 0, 0, 0, 255, 0, 0, 0, 255}, {10, 20, 30, 255, 255, 255, 0, 0, 0}}}, kRgb},
        Format{"Rgba",
               {3, 2, 8, 6, {{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0}, {10, 20, 30, 255, 1, 2, 3, 4, 0, 0, 0, 255}}},
               {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 255}, {1, 2, 3, 4}, {0, 0, 0, 255}}},
        Format{"Rgb16",
               {3, 2, 16, 2, {{255, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128, 7}}},
               {{255, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 128, 255}}},
        Format{"Grey", {3, 2, 8, 0, {{0, 128, 255}, {1, 2, 3}}},
               {{0, 0, 0, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}, {1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255}}},
        Format{"GreyOneBit", {3, 2, 1, 0, {{0b10100000}, {0b01000000}}},
               {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}}},
        Format{"GreyAlpha", {3, 2, 8, 4, {{200, 255, 200, 0, 50, 100}, {0, 255, 255, 255, 7, 9}}},
               {{200, 200, 200, 255}, {200, 200, 200, 0}, {50, 50, 50, 100}, {0, 0, 0, 255}, {255, 255, 255, 255}, {7, 7, 7, 9}}},
        Format{"PaletteWithAlphas",
               {3, 2, 8, 3, {{0, 1, 2}, {2, 1, 0}}, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {255, 128, 0}},
               {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {0, 0, 255, 0}, {0, 255, 0, 128}, {255, 0, 0, 255}}},
        Format{"PaletteWithOneClearEntry",
               {3, 2, 8, 3, {{0, 1, 2}, {2, 1, 0}}, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {255, 0}},
               {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 255, 0, 0}, {255, 0, 0, 255}}},
        Format{"PaletteFourBit",
               {3, 2, 4, 3, {{0x01, 0x20}, {0x21, 0x00}}, {9, 8, 7, 6, 5, 4, 3, 2, 1}, {}},
               {{9, 8, 7, 255}, {6, 5, 4, 255}, {3, 2, 1, 255}, {3, 2, 1, 255}, {6, 5, 4, 255}, {9, 8, 7, 255}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureTest, AJpegDecodesOpaqueNearItsColours) {
    const Bytes bytes = jpeg(16, 8, {240, 140, 20}, {20, 60, 200});
    platform::PicturePixels p;
    std::string error;
    ASSERT_TRUE(platform::decodePicturePixels(bytes, p, error)) << error;
    EXPECT_EQ(p.width, 16);
    EXPECT_EQ(p.height, 8);
    // Sampled well away from the edge between the halves at x = 8, because lossy compression
    // smears colours there. The tolerance of 12 covers the loss inside each half.
    const std::vector<int> left = pixel(p, 3, 4), right = pixel(p, 12, 4);
    const int want[2][3] = {{240, 140, 20}, {20, 60, 200}};
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(left[c], want[0][c], 12) << "channel " << c;
        EXPECT_NEAR(right[c], want[1][c], 12) << "channel " << c;
    }
    // JPEG carries no alpha, so the decoder fills it in and the value is exact, unlike the
    // colours.
    EXPECT_EQ(left[3], 255);
    EXPECT_EQ(right[3], 255);
}

TEST(PictureTest, DecodedTexturesAreRgbaWithMipmapsUnlessToldAndKeepTheirName) {
    // Each row has 4 pixels of 3 bytes, so the top row is 200 throughout and the bottom row is
    // 100.
    const Bytes bytes = png({4, 2, 8, 2, {Bytes(12, 200), Bytes(12, 100)}});
    platform::DecodedPicture d = platform::decodePicture(bytes, "icon 0");
    ASSERT_TRUE(d) << d.error;
    EXPECT_EQ(d.texture->name, "icon 0");
    EXPECT_EQ(d.texture->width(), 4);
    EXPECT_EQ(d.texture->height(), 2);
    EXPECT_EQ(d.texture->format(), platform::TextureFormat::RGBA8);
    EXPECT_EQ(d.texture->levelCount(), 3) << "4 x 2, 2 x 1, 1 x 1";
    EXPECT_EQ(d.texture->pixels(0)[0], 200) << "top row first";
    // Skips one row of 4 pixels at 4 bytes each and lands on the first byte of the second row.
    EXPECT_EQ(d.texture->pixels(0)[4 * 4], 100);
    // The 1 x 1 level blends both rows: (200 + 100) / 2 = 150.
    EXPECT_EQ(d.texture->pixels(2)[0], 150) << "the last level averages them";
    platform::DecodedPicture flat = platform::decodePicture(bytes, "icon 1", false);
    ASSERT_TRUE(flat) << flat.error;
    EXPECT_EQ(flat.texture->levelCount(), 1);

    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "picture_test_icon.png";
    {
        // The inner block closes the stream, so that all bytes are on disk before the file is
        // decoded.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    platform::DecodedPicture fromFile = platform::decodePictureFile(file);
    // Removed straight after decoding. The second decode uses the same path to get the message for
    // a file that does not exist.
    std::filesystem::remove(file);
    ASSERT_TRUE(fromFile) << fromFile.error;
    EXPECT_EQ(fromFile.texture->hash(), d.texture->hash());
    platform::DecodedPicture missing = platform::decodePictureFile(file);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error, file.string() + ": cannot read the file: there is no such file");
}

struct BadBytes {
    const char* name;
    Bytes bytes;
    const char* error;  // what the message says
};
void PrintTo(const BadBytes& b, std::ostream* os) { *os << b.name; }

class PictureRefusalTest : public testing::TestWithParam<BadBytes> {};

TEST_P(PictureRefusalTest, BadBytesGiveAClearErrorAndNoTexture) {
    const BadBytes& b = GetParam();
    platform::DecodedPicture d = platform::decodePicture(b.bytes);
    EXPECT_FALSE(d);
    EXPECT_EQ(d.texture, nullptr);
    // Only part of the message is compared, since the text around it may come from the decoding
    // library.
    EXPECT_NE(d.error.find(b.error), std::string::npos) << d.error;
}

// The header claims w x h, but the data is always one row of 16 bytes, which fits a 4 x 1 picture.
// With any other size the header is well formed and the pixel data is wrong.
Bytes withSize(uint32_t w, uint32_t h) { return png({w, h, 8, 6, {Bytes(16, 0)}}); }
// resize() returns nothing, so the comma makes `b` the returned value. Keeping 40 bytes leaves the
// signature (8), the whole header chunk (25) and the first 7 bytes of the data chunk.
Bytes truncated(Bytes b, size_t keep) { return b.resize(keep), b; }
// The frame segment's length of 11 counts its own two bytes, precision, height, width, the
// component count and three bytes for the one component. Height comes before width, each high byte
// first: 640 is 02 80. There is no scan, so the size can be read but no pixels decoded.
Bytes jpegWithSize(uint16_t w, uint16_t h) {
    // SOI, a frame header (SOF0: precision, height, width, one component), end of image.
    return {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h),
            static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w), 1, 1, 0x11, 0, 0xFF, 0xD9};
}

// The oversized pictures also carry too little data, so getting the size message for them shows
// that the size is checked before any pixels are decoded. PngTooTall is one pixel past the limit
// of 4096. PngCutShort, PngWrongData and JpegNoScan pass the size check and fail in the decoder
// itself.
INSTANTIATE_TEST_SUITE_P(
    Faults, PictureRefusalTest,
    testing::Values(
        BadBytes{"Empty", {}, "no picture: the data is empty"},
        BadBytes{"Text", {'h', 'e', 'l', 'l', 'o'}, "not a PNG or JPEG picture"},
        BadBytes{"Gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, "not a PNG or JPEG picture"},
        BadBytes{"PngSignatureOnly", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "a PNG without its header chunk"},
        BadBytes{"PngNoWidth", withSize(0, 4), "the picture is 0 x 4 pixels (1 to 4096 on a side)"},
        BadBytes{"PngHuge", withSize(100000, 100000), "the picture is 100000 x 100000 pixels (1 to 4096 on a side)"},
        BadBytes{"PngTooTall", withSize(4, 4097), "the picture is 4 x 4097 pixels"},
        BadBytes{"PngCutShort", truncated(withSize(4, 4), 40), "cannot decode the PNG"},
        BadBytes{"PngWrongData", withSize(4, 4), "cannot decode the PNG"},
        BadBytes{"JpegNoFrame", {0xFF, 0xD8, 0xFF, 0xD9, 0, 0}, "a JPEG without a frame header"},
        BadBytes{"JpegNoHeight", jpegWithSize(16, 0), "the picture is 16 x 0 pixels"},
        BadBytes{"JpegHuge", jpegWithSize(60000, 60000), "the picture is 60000 x 60000 pixels"},
        BadBytes{"JpegNoScan", jpegWithSize(16, 16), "cannot decode the JPEG"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureTest, SizesComeFromTheHeaderAlone) {
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(platform::readPictureSize(jpegWithSize(640, 480), w, h, error)) << error;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // The data does not match this size, yet the call succeeds, because it stops at the header.
    // 4096 is the largest side allowed.
    ASSERT_TRUE(platform::readPictureSize(withSize(4096, 1), w, h, error)) << error;
    EXPECT_EQ(w, 4096);
    EXPECT_EQ(h, 1);
    for (const char* path : {"a.png", "dir/b.JPG", "c.jpeg", "d.Png"}) EXPECT_TRUE(platform::isPicturePath(path)) << path;
    // Just the ending after the last dot of the file name counts, in any mix of cases. A bare
    // "png", a dot in a folder name or a longer ending does not make a picture path.
    for (const char* path : {"a.json", "png", "dir.png/file", "e.pngx", "grass"}) EXPECT_FALSE(platform::isPicturePath(path)) << path;
}

// ---- picture files as texture references

struct PictureHolder : platform::Component {
    // Publishes the two fields under the names that scene files use, which lets the loader resolve
    // the texture references in them. A field left out here could not be set from a scene.
    static void describe(platform::TypeBuilder<PictureHolder>& t) {
        t.field("picture", &PictureHolder::picture).field("more", &PictureHolder::more);
    }
    platform::Ref<platform::Texture> picture;
    std::vector<platform::Ref<platform::Texture>> more;
};

class PictureSceneTest : public RenderSceneTest {
protected:
    void SetUp() override {
        // SetUp runs before every test but the registry outlives them, so the type is registered
        // only when beginModule lets the module in. This comes before the base SetUp so that the
        // type is known by the time scenes are set up.
        if (platform::registry().beginModule("picturetest")) platform::registry().component<PictureHolder>("PictureHolder");
        RenderSceneTest::SetUp();
    }
};

TEST_F(PictureSceneTest, PictureFilesLoadWithTheSceneAndEveryReferenceToOneFileSharesItsTexture) {
    scenes->loadNow("Pictures");
    auto* holder = world->find("/Holder")->getComponent<PictureHolder>();
    ASSERT_NE(holder, nullptr);
    const platform::Texture* checker = holder->picture.get();
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->width(), 2) << "the file wins over the generator of the same name";
    EXPECT_EQ(checker->height(), 2);
    // A 2 x 2 picture has its full level and a 1 x 1 level.
    EXPECT_EQ(checker->levelCount(), 2);
    EXPECT_EQ(checker->format(), platform::TextureFormat::RGBA8);
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    EXPECT_EQ(checker->pixels(), expected) << "red, green over blue, clear";
    ASSERT_EQ(holder->more.size(), 4u);
    // Compared by address: references to one file must give the same texture object, not an equal
    // copy, even when the path is spelled differently.
    EXPECT_EQ(holder->more[0].get(), checker) << "the same reference";
    EXPECT_EQ(holder->more[1].get(), checker) << "another path to the same file";
    EXPECT_EQ(platform::findTexture("textures/pictures/checker.png", files.get()), checker)
        << "what a material naming it draws";
    const platform::Texture* photo = holder->more[2].get();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->width(), 16);
    EXPECT_EQ(photo->height(), 8);
    // The first byte is the red channel of the top left pixel, allowed to be 12 off because the
    // file is a JPEG.
    EXPECT_NEAR(photo->pixels()[0], 240, 12);
    const platform::Texture* road = holder->more[3].get();
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->width(), 256) << "no such file: the generator the file is named after";
    auto* sign = world->find("/Sign")->getComponent<platform::Renderer>();
    ASSERT_NE(sign->sharedMaterial(0), nullptr);
    EXPECT_EQ(sign->sharedMaterial(0)->mainTexture, "textures/pictures/checker.png");
    EXPECT_TRUE(errors.lines.empty()) << errors.text();
}

struct PictureFault {
    const char* scene;
    // The start of the expected message. It chains the scene file, the path of the field and the
    // picture file, and in the corrupt case breaks off where the decoder's own wording begins.
    const char* message;
};
void PrintTo(const PictureFault& f, std::ostream* os) { *os << f.scene; }

class PictureFaultTest : public PictureSceneTest, public testing::WithParamInterface<PictureFault> {};

TEST_P(PictureFaultTest, ASceneNamingABadPictureFailsToLoadNamingTheSceneAndTheField) {
    const PictureFault& f = GetParam();
    std::string message;
    try {
        scenes->loadNow(f.scene);
    } catch (const platform::SceneError& e) {
        message = e.what();
    }
    // Cuts the real message to the length of the expected start. If no exception was thrown the
    // message is empty, and the comparison fails as it should.
    EXPECT_EQ(message.substr(0, std::string(f.message).size()), f.message);
    // Pictures are resolved before any object is created, so a scene that fails leaves nothing
    // half built in the world.
    EXPECT_EQ(world->find("/Holder"), nullptr) << "nothing of it was built";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, PictureFaultTest,
    testing::Values(
        PictureFault{"MissingPicture",
                     "scenes/bad/missing_picture.json: /objects/0/components/0/fields/picture: "
                     "textures/pictures/missing.png: there is no such picture file in the content folder"},
        PictureFault{"CorruptPicture",
                     "scenes/bad/corrupt_picture.json: /objects/0/components/0/fields/more/1: "
                     "textures/pictures/corrupt.png: cannot decode the PNG: "},
        PictureFault{"NotAPicture",
                     "scenes/bad/not_a_picture.json: /objects/0/components/0/fields/picture: "
                     "textures/pictures/notes.jpg: not a PNG or JPEG picture"},
        PictureFault{"MaterialMissingPicture",
                     "scenes/bad/material_missing_picture.json: /objects/0/components/0/fields/materials/0: "
                     "materials/bad/missing_picture.json: /mainTexture: textures/pictures/missing.png: there is no "
                     "such picture file in the content folder"}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST_F(PictureSceneTest, ABackgroundLoadDecodesOnTheLoaderAndRefusesABrokenPictureThere) {
    scenes->setDeterministic(true);
    auto failing = scenes->loadSceneAsync("CorruptPicture");
    // Frames drive the load forward, and the limit of 100 turns a load that never finishes into a
    // failed check and not an endless loop.
    for (int k = 0; k < 100 && !failing->isDone(); ++k) frames(1);
    ASSERT_TRUE(failing->isDone());
    // A background load does not throw into the frame loop. Its message is kept in the operation
    // and read once it is done.
    EXPECT_NE(failing->error().find("fields/more/1: textures/pictures/corrupt.png: cannot decode the PNG"),
              std::string::npos)
        << failing->error();
    // Uses the same scene manager right after the failed load, which shows that the failure does
    // not block the next one.
    auto load = scenes->loadSceneAsync("Pictures");
    for (int k = 0; k < 100 && !load->isDone(); ++k) frames(1);
    ASSERT_TRUE(load->isDone());
    EXPECT_TRUE(load->error().empty()) << load->error();
    auto* holder = world->find("/Holder")->getComponent<PictureHolder>();
    ASSERT_NE(holder->picture.get(), nullptr);
    EXPECT_EQ(holder->picture->width(), 2);
    EXPECT_EQ(holder->more[2]->width(), 16);
}

TEST_F(PictureSceneTest, TheTextureKindKnowsPictureSizesAndNothingElses) {
    const platform::AssetKind* kind = platform::findAssetKind("texture");
    ASSERT_NE(kind, nullptr);
    // The size function is an optional part of an asset kind, so it is checked before being
    // called.
    ASSERT_TRUE(kind->pictureSize);
    EXPECT_EQ(kind->pictureSize(*files, "textures/pictures/photo.jpg"), (Vec2{16, 8}));
    // (0, 0) means that the name has no picture file with a size to report. A name that a
    // generator can serve gets this answer even though it ends in .png.
    EXPECT_EQ(kind->pictureSize(*files, "textures/road.png"), (Vec2{0, 0})) << "a generator stands in";
    EXPECT_EQ(kind->pictureSize(*files, "grass"), (Vec2{0, 0}));
    EXPECT_EQ(kind->pictureSize(*files, "some render texture"), (Vec2{0, 0}));
    EXPECT_THROW(kind->pictureSize(*files, "textures/pictures/corrupt.png"), platform::SceneError);
    // No file and no generator answers to this picture path, so it is an error and not an unknown
    // size. Callers must be ready for the exception as well as for (0, 0).
    EXPECT_THROW(kind->pictureSize(*files, "textures/pictures/missing.jpeg"), platform::SceneError);
}

}  // namespace
}  // namespace rendertest

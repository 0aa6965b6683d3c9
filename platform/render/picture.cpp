/*
 * Turns PNG or JPEG bytes into tightly packed RGBA8 rows and, for the texture functions, into a
 * Texture. The size is first read from the header by hand, then SDL_image decodes, the surface is
 * converted to RGBA and its rows are copied out. Each stage stops at the first failure with a
 * reason in error. The leading bytes choose the format, never the file name; isPicturePath() is a
 * separate test on the name alone.
 */
#include "platform/render/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include "platform/render/texture.h"
#include "platform/scene/content_files.h"

namespace platform {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Reads at most 4 bytes without overflow, and the caller must have checked that they exist. The
// bytes 0x01 0x2C give 300.
uint32_t bigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int k = 0; k < bytes; ++k) v = (v << 8) | p[k];
    return v;
}

bool isPng(std::span<const uint8_t> b) { return b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0; }
bool isJpeg(std::span<const uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

bool pngSize(std::span<const uint8_t> b, uint32_t& w, uint32_t& h, std::string& error) {
    // The signature, then the IHDR chunk: length 13, "IHDR", width, height, ...
    if (b.size() < 24 || bigEndian(b.data() + 8, 4) != 13 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
        error = "a PNG without its header chunk";
        return false;
    }
    w = bigEndian(b.data() + 16, 4);
    h = bigEndian(b.data() + 20, 4);
    return true;
}

bool isFrameMarker(uint8_t m) {
    // SOF0..SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the segments after the two-byte start marker until one holds the frame size. A segment's
// length counts its own two bytes but not the marker's two, so a segment at 2 with length 16 puts
// the next at 20.
bool jpegSize(std::span<const uint8_t> b, uint32_t& w, uint32_t& h, std::string& error) {
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) break;
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            // Padding may repeat 0xFF before a marker, so one byte is skipped and the next is
            // tried as the marker.
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) break;  // end of image, start of scan: no frame seen
        const size_t length = bigEndian(b.data() + at + 2, 2);
        // A length under 2 cannot cover its own field, and one past the end would let the reads
        // below leave the data.
        if (length < 2 || at + 2 + length > b.size()) break;
        if (isFrameMarker(marker)) {
            // Seven bytes hold the length (2), the sample precision (1), the height (2) and the
            // width (2); height comes first.
            if (length < 7) break;
            h = bigEndian(b.data() + at + 5, 2);
            w = bigEndian(b.data() + at + 7, 2);
            return true;
        }
        at += 2 + length;
    }
    error = "a JPEG without a frame header";
    return false;
}

// SDL_image sets up its codecs on first use, without a lock: one decode at a time.
std::mutex& decoderMutex() {
    // A local static is built on first use, and the language makes that safe between threads.
    static std::mutex m;
    return m;
}

// SDL keeps each thread's error text in storage it frees only for the threads it starts
// itself; a thread that decoded (a scene loader's) hands it back when it ends.
struct SdlThreadStorage {
    ~SdlThreadStorage() { SDL_TLSCleanup(); }
};

bool readFile(const std::filesystem::path& file, std::vector<uint8_t>& out, std::string& error) {
    std::string bytes, why;
    if (!tryReadWholeFile(file, bytes, why)) {
        error = "cannot read the file: " + why;
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace

bool isPicturePath(std::string_view path) {
    const size_t dot = path.find_last_of('.');
    // A separator after the last dot means the dot belongs to a folder, as in "icons.png/readme".
    if (dot == std::string_view::npos || path.find_first_of("/\\", dot) != std::string_view::npos) return false;
    std::string ext(path.substr(dot + 1));
    // tolower is undefined for negative values, which a plain char above 127 may be.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "png" || ext == "jpg" || ext == "jpeg";
}

bool readPictureSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error) {
    uint32_t w = 0, h = 0;
    if (isPng(bytes)) {
        if (!pngSize(bytes, w, h, error)) return false;
    } else if (isJpeg(bytes)) {
        if (!jpegSize(bytes, w, h, error)) return false;
    } else {
        error = bytes.empty() ? "no picture: the data is empty" : "not a PNG or JPEG picture";
        return false;
    }
    // Compared while unsigned, so a huge header value is refused before the casts below could make
    // it negative.
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(kMaxPictureSide) || h > static_cast<uint32_t>(kMaxPictureSide)) {
        error = "the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels (1 to " +
                std::to_string(kMaxPictureSide) + " on a side)";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool decodePicturePixels(std::span<const uint8_t> bytes, PicturePixels& out, std::string& error) {
    int width = 0, height = 0;
    if (!readPictureSize(bytes, width, height, error)) return false;
    // Built when a thread first gets here and destroyed when that thread ends, which is what
    // triggers the cleanup. Pictures refused by their header never reach it.
    thread_local SdlThreadStorage storage;
    (void)storage;
    // Held until return, so decoding, conversion and the copy all run under it.
    std::lock_guard lock(decoderMutex());
    // SDL takes the size as an int, hence the limit. The stream reads the caller's memory in
    // place, so bytes must stay valid until it is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), INT32_MAX)));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_Surface* decoded = isPng(bytes) ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // These loaders leave the stream open, so it is closed here whether or not decoding worked.
    SDL_RWclose(rw);
    if (!decoded) {
        error = std::string("cannot decode the ") + (isPng(bytes) ? "PNG" : "JPEG") + ": " + IMG_GetError();
        return false;
    }
    // Palette (with a colour key or per-entry alpha), grey and RGB surfaces all become RGBA.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion makes a separate surface, so the decoded one is released even when the
    // conversion failed.
    SDL_FreeSurface(decoded);
    if (!rgba) {
        error = std::string("cannot convert the picture to RGBA: ") + SDL_GetError();
        return false;
    }
    // The copy below trusts the header's size; a smaller surface would make it read past the
    // pixels.
    if (rgba->w != width || rgba->h != height) {
        error = "the picture decodes to " + std::to_string(rgba->w) + " x " + std::to_string(rgba->h) +
                " pixels, its header says " + std::to_string(width) + " x " + std::to_string(height);
        SDL_FreeSurface(rgba);
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface row may be padded: at width 3 a row holds 12 bytes, but
    // the pitch may be larger.
    for (int y = 0; y < height; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool decodePictureFilePixels(const std::filesystem::path& file, PicturePixels& out, std::string& error) {
    std::vector<uint8_t> bytes;
    return readFile(file, bytes, error) && decodePicturePixels(bytes, out, error);
}

// These are defaulted here because the header only declares Texture, and destroying a unique_ptr
// needs the complete type.
DecodedPicture::DecodedPicture() = default;
DecodedPicture::DecodedPicture(DecodedPicture&&) noexcept = default;
DecodedPicture& DecodedPicture::operator=(DecodedPicture&&) noexcept = default;
DecodedPicture::~DecodedPicture() = default;

namespace {

// Takes the pixels by value so the callers can move the buffer through to the texture without
// copying it.
DecodedPicture toTexture(PicturePixels pixels, std::string name, bool mipmaps) {
    DecodedPicture result;
    result.texture = std::make_unique<Texture>();
    result.texture->name = std::move(name);
    result.texture->setPixels(pixels.width, pixels.height, TextureFormat::RGBA8, std::move(pixels.rgba), mipmaps);
    return result;
}

}  // namespace

DecodedPicture decodePicture(std::span<const uint8_t> bytes, std::string name, bool mipmaps) {
    PicturePixels pixels;
    std::string error;
    if (!decodePicturePixels(bytes, pixels, error)) {
        // Failure is returned as a null texture with the reason, which the result's bool test
        // reports as false.
        DecodedPicture failed;
        failed.error = std::move(error);
        return failed;
    }
    return toTexture(std::move(pixels), std::move(name), mipmaps);
}

DecodedPicture decodePictureFile(const std::filesystem::path& file, bool mipmaps) {
    PicturePixels pixels;
    std::string error;
    if (!decodePictureFilePixels(file, pixels, error)) {
        DecodedPicture failed;
        failed.error = file.string() + ": " + error;
        return failed;
    }
    return toTexture(std::move(pixels), file.filename().string(), mipmaps);
}

}  // namespace platform

#pragma once
// Pictures: PNG and JPEG images decoded (through SDL_image) into RGBA8 pixels, top row first.
// Palette, grey and grey-with-alpha pictures come out as RGBA too; JPEGs are opaque.
//
// The size is read from the header before anything is decoded, so a picture that claims to be
// empty or absurdly large is refused without allocating for it. The pixel functions are safe on
// any thread; the ones that make a Texture are for the main thread, as every Object is.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Texture;

// The largest picture side accepted, in pixels (what every GLES3 phone can sample).
inline constexpr int kMaxPictureSide = 4096;

struct PicturePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// The size a PNG or JPEG header gives. False with the reason in `error` for bytes that are
// neither, or a size of 0 or over kMaxPictureSide on a side.
bool readPictureSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error);

// Decodes PNG or JPEG bytes. False with the reason in `error` (what readPictureSize refuses,
// or what the decoder says of broken data).
bool decodePicturePixels(std::span<const uint8_t> bytes, PicturePixels& out, std::string& error);

// A texture decoded from bytes, or why there is none.
struct DecodedPicture {
    std::unique_ptr<Texture> texture;
    std::string error;

    explicit operator bool() const { return texture != nullptr; }
    DecodedPicture();
    DecodedPicture(DecodedPicture&&) noexcept;
    DecodedPicture& operator=(DecodedPicture&&) noexcept;
    ~DecodedPicture();
};

// A new repeating, linearly filtered RGBA8 texture named `name`, with mipmaps unless told not
// to, from PNG or JPEG bytes held in memory (a downloaded icon, for instance).
DecodedPicture decodePicture(std::span<const uint8_t> bytes, std::string name = {}, bool mipmaps = true);
// The same from a file (in the data folder, for instance); the error names the file.
DecodedPicture decodePictureFile(const std::filesystem::path& file, bool mipmaps = true);

// Reads and decodes a file; the error says what is wrong with it (the caller names it).
bool decodePictureFilePixels(const std::filesystem::path& file, PicturePixels& out, std::string& error);

// True for paths ending in .png, .jpg or .jpeg (any case).
bool isPicturePath(std::string_view path);

}  // namespace platform

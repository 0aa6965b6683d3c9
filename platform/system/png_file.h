#pragma once
// PNG files of RGBA pictures (screenshots, and tests that read them back), through SDL_image.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, R G B A, top row first
};

// False with the reason in `error` when the file cannot be written or the pixels do not match
// the size.
bool savePng(const std::filesystem::path& file, const RgbaImage& image, std::string* error = nullptr);
// Any format SDL_image reads, converted to RGBA; false with the reason when it cannot be read.
bool loadImage(const std::filesystem::path& file, RgbaImage& image, std::string* error = nullptr);

}  // namespace platform

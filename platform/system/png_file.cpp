/*
 * Converts between RgbaImage, whose rows are packed tightly, and SDL surfaces, whose rows may be
 * padded. Each function frees the surfaces it made on every path.
 */
#include "platform/system/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace platform {

bool savePng(const std::filesystem::path& file, const RgbaImage& image, std::string* error) {
    // SDL trusts the size it is given, so a short pixel vector would be read past its end. A 2 x 3
    // picture needs exactly 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        if (error) *error = "the picture's size does not match its pixels";
        return false;
    }
    // RGBA32 is R, G, B, A in memory whatever the byte order, as the pixels are.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!ok && error) *error = "cannot write " + file.string() + ": " + IMG_GetError();
    // The surface only borrowed the pixels, so freeing it leaves the image's vector alone.
    SDL_FreeSurface(s);
    return ok;
}

bool loadImage(const std::filesystem::path& file, RgbaImage& image, std::string* error) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        if (error) *error = "cannot read " + file.string() + ": " + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = "cannot convert " + file.string() + ": " + SDL_GetError();
        return false;
    }
    // The caller's image is changed only from here on, once nothing can fail but the allocation.
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because pitch, the bytes from one surface row to the next, may exceed
    // width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace platform

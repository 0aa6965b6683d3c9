#pragma once
// Pixel statistics of an RGBA picture, for checking screenshots without golden images.

#include <cstdint>
#include <functional>

#include "platform/system/png_file.h"

namespace picture {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A rectangle of pixels: [x0, x1) x [y0, y1), top row first; clamped to the picture where used.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 > x0 ? x1 - x0 : 0; }
    int height() const { return y1 > y0 ? y1 - y0 : 0; }
    long area() const { return static_cast<long>(width()) * height(); }
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    PixelRect grown(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    // The middle `fraction` of it in each direction.
    PixelRect middle(double fraction) const;
};

using ColourTest = std::function<bool(Rgb)>;

Rgb at(const platform::RgbaImage& image, int x, int y);

// Colours told apart after dropping the low `dropBits` bits of each channel.
int distinctColours(const platform::RgbaImage& image, int dropBits = 3);
// The standard deviation of the luma (0..255).
double lumaDeviation(const platform::RgbaImage& image);

// Pixels passing `test` inside `rect` (clamped to the picture) / outside it.
long countInside(const platform::RgbaImage& image, PixelRect rect, const ColourTest& test);
long countOutside(const platform::RgbaImage& image, PixelRect rect, const ColourTest& test);
// The mean colour inside a rectangle.
Rgb mean(const platform::RgbaImage& image, PixelRect rect);

// Colour families by hue and strength, loose enough for lit and antialiased surfaces.
bool isMagenta(Rgb c);   // red and blue well above green
bool isGreen(Rgb c);     // green well above red and blue

}  // namespace picture

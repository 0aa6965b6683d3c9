/*
 * Measures RGBA pictures straight from their byte buffer, four bytes to a pixel, row by row from
 * the top. Alpha takes no part in the results. The pixel reader checks no bounds, so functions
 * that walk a caller's rectangle first cut it to the picture. Colour predicates are passed in as
 * tests, which lets the same counting loops serve different colour families.
 */
#include "picture_stats.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace picture {

// Both margins are rounded up, so the result can be slightly smaller than asked. For 100 x 50 and
// a fraction of 0.5 they are 25 and 12.5, which becomes 13, giving {25, 13, 75, 37}.
PixelRect PixelRect::middle(double fraction) const {
    const double mx = width() * (1 - fraction) / 2, my = height() * (1 - fraction) / 2;
    return {x0 + static_cast<int>(std::ceil(mx)), y0 + static_cast<int>(std::ceil(my)),
            x1 - static_cast<int>(std::ceil(mx)), y1 - static_cast<int>(std::ceil(my))};
}

// x and y must lie inside the picture, because the offset is used as it comes.
Rgb at(const platform::RgbaImage& image, int x, int y) {
    const uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * image.width + x) * 4;
    return {p[0], p[1], p[2]};
}

int distinctColours(const platform::RgbaImage& image, int dropBits) {
    std::unordered_set<uint32_t> seen;
    for (size_t k = 0; k + 3 < image.pixels.size(); k += 4) {
        // Each reduced channel keeps a byte of its own, so different triples cannot collide. With
        // 3 bits dropped, {30, 40, 50} becomes {3, 5, 6}.
        const uint32_t c = (uint32_t(image.pixels[k] >> dropBits) << 16) | (uint32_t(image.pixels[k + 1] >> dropBits) << 8) |
                           uint32_t(image.pixels[k + 2] >> dropBits);
        seen.insert(c);
    }
    return static_cast<int>(seen.size());
}

double lumaDeviation(const platform::RgbaImage& image) {
    double sum = 0, squares = 0;
    const size_t n = image.pixels.size() / 4;
    if (n == 0) return 0;
    for (size_t k = 0; k < n; ++k) {
        const uint8_t* p = image.pixels.data() + k * 4;
        const double y = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        sum += y;
        squares += y * y;
    }
    const double m = sum / n;
    // Rounding can leave a tiny negative variance for a flat picture, and its root would be NaN.
    return std::sqrt(std::max(0.0, squares / n - m * m));
}

namespace {
PixelRect clamped(const platform::RgbaImage& image, PixelRect r) {
    // A rectangle wholly outside collapses to no width or no height, so the loops over it do
    // nothing.
    return {std::clamp(r.x0, 0, image.width), std::clamp(r.y0, 0, image.height), std::clamp(r.x1, 0, image.width),
            std::clamp(r.y1, 0, image.height)};
}
}  // namespace

long countInside(const platform::RgbaImage& image, PixelRect rect, const ColourTest& test) {
    const PixelRect r = clamped(image, rect);
    long n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            if (test(at(image, x, y))) ++n;
    return n;
}

long countOutside(const platform::RgbaImage& image, PixelRect rect, const ColourTest& test) {
    long n = 0;
    // The walk covers the picture itself, so the rectangle needs no clamping here.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!rect.contains(x, y) && test(at(image, x, y))) ++n;
    return n;
}

Rgb mean(const platform::RgbaImage& image, PixelRect rect) {
    const PixelRect r = clamped(image, rect);
    long sr = 0, sg = 0, sb = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const Rgb c = at(image, x, y);
            sr += c.r, sg += c.g, sb += c.b;
        }
    // An empty rectangle divides by 1 and gives black.
    const long n = std::max(1L, r.area());
    return {static_cast<int>(sr / n), static_cast<int>(sg / n), static_cast<int>(sb / n)};
}

// The green bound scales with the colour, which lets shaded faces pass: {150, 20, 130} needs red
// above 60 and blue above 50.
bool isMagenta(Rgb c) { return c.r >= 60 && c.b >= 50 && c.r > 2 * c.g + 20 && c.b > 2 * c.g + 10; }

// Multiplying before halving keeps the integer arithmetic close: for {40, 240, 60} green must
// exceed 90 and 120.
bool isGreen(Rgb c) { return c.g >= 140 && c.g > c.r * 3 / 2 + 30 && c.g > c.b * 3 / 2 + 30; }

}  // namespace picture

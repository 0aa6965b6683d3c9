// The texture generators. Integer arithmetic throughout (no floating point on the pixel path),
// so every platform and compiler paints the same bytes.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/render/texture.h"

namespace platform {

namespace {

// Plain ints rather than bytes, so shading may run below 0 or above 255 on the way; Canvas clamps
// when it stores the pixel.
struct Rgb {
    int r, g, b;
};

// Each step can be undone, so different inputs give different outputs. Unsigned overflow wraps by
// definition, which keeps the result equal on every platform. Zero maps to zero, hence the
// constant hash3 adds.
uint32_t mix32(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}
uint32_t hash3(uint32_t x, uint32_t y, uint32_t seed) {
    // y and seed are mixed before x joins in, so neighbouring rows do not become shifted copies of
    // one another.
    return mix32(x * 0x9E3779B1u ^ mix32(y * 0x85EBCA77u + seed * 0xC2B2AE3Du + 0x27D4EB2Fu));
}
// 0..65535
int hash16(uint32_t x, uint32_t y, uint32_t seed) { return static_cast<int>(hash3(x, y, seed) >> 16); }

// Smoothstep of a 16-bit fraction.
int64_t smooth16(int64_t t) { return (t * t * (3 * 65536 - 2 * t)) >> 32; }

// Value noise that repeats across the texture: `cellsX` by `cellsY` lattice cells over `size`
// pixels. 0..65535.
int valueNoise(int x, int y, int size, int cellsX, int cellsY, uint32_t seed) {
    // Position of the pixel's centre in cells, with 16 fraction bits. For x = 0, size 256 and 4
    // cells it is 512, or 1/128 of a cell; for x = 255 it is 261632, still inside cell 3.
    const int64_t fx = (static_cast<int64_t>(2 * x + 1) * cellsX * 32768) / size;
    const int64_t fy = (static_cast<int64_t>(2 * y + 1) * cellsY * 32768) / size;
    const int ix = static_cast<int>(fx >> 16), iy = static_cast<int>(fy >> 16);
    const int64_t sx = smooth16(fx & 0xFFFF), sy = smooth16(fy & 0xFFFF);
    // The neighbour of the last cell is cell 0: with 4 cells, ix = 3 gives x1 = 0. This makes
    // opposite edges of the texture meet without a seam.
    const uint32_t x0 = ix % cellsX, x1 = (ix + 1) % cellsX, y0 = iy % cellsY, y1 = (iy + 1) % cellsY;
    const int64_t v00 = hash16(x0, y0, seed), v10 = hash16(x1, y0, seed);
    const int64_t v01 = hash16(x0, y1, seed), v11 = hash16(x1, y1, seed);
    // Blends along x on the cell's upper and lower edges, then along y between the two results.
    // The weights stay below 65536, so the value stays between those of the corners.
    const int64_t a = v00 + (((v10 - v00) * sx) >> 16);
    const int64_t b = v01 + (((v11 - v01) * sx) >> 16);
    return static_cast<int>(a + (((b - a) * sy) >> 16));
}

// Octaves of value noise, each twice as fine and half as strong. 0..65535.
int fbm(int x, int y, int size, int cells, int octaves, uint32_t seed) {
    int64_t sum = 0, total = 0;
    int amplitude = 256;
    for (int o = 0; o < octaves; ++o) {
        // The cap stops the lattice from becoming finer than one cell per pixel on small textures:
        // at size 8, starting from 8 cells, later octaves stay at 8.
        const int c = std::min(size, cells << o);
        // The seed offset gives each octave its own pattern; otherwise the octaves would reuse the
        // same lattice values.
        sum += static_cast<int64_t>(valueNoise(x, y, size, c, c, seed + 101u * o)) * amplitude;
        total += amplitude;
        amplitude /= 2;
    }
    // Dividing by the summed weights, 496 for five octaves (256 + 128 + 64 + 32 + 16), brings the
    // result back to 0..65535.
    return static_cast<int>(sum / total);
}

int clampByte(int v) { return std::clamp(v, 0, 255); }

// t16 runs from 0 to 65535, so b is approached but not quite reached: from 46 to 98 the largest
// result is 97.
Rgb lerp(Rgb a, Rgb b, int t16) {
    return {a.r + ((b.r - a.r) * t16 >> 16), a.g + ((b.g - a.g) * t16 >> 16), a.b + ((b.b - a.b) * t16 >> 16)};
}
Rgb shade(Rgb c, int delta) { return {c.r + delta, c.g + delta, c.b + delta}; }

// A square RGBA image that starts as zeros, so whatever a generator leaves unpainted is
// transparent. put replaces a pixel, while blend and fill lay colour over what is there, so the
// order of fills is the order of layers.
class Canvas {
public:
    explicit Canvas(int size) : size(size), pixels(static_cast<size_t>(size) * size * 4, 0) {}
    // Coordinates are not checked; they must be within 0..size-1, as each() supplies them.
    void put(int x, int y, Rgb c, int a = 255) {
        uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
        p[0] = static_cast<uint8_t>(clampByte(c.r));
        p[1] = static_cast<uint8_t>(clampByte(c.g));
        p[2] = static_cast<uint8_t>(clampByte(c.b));
        p[3] = static_cast<uint8_t>(clampByte(a));
    }
    // Paints `c` over the pixel with coverage 0..16 (straight alpha "over").
    void blend(int x, int y, Rgb c, int coverage16) {
        if (coverage16 <= 0) return;
        uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
        // Full coverage of 16 gives 255, half coverage of 8 gives 127.
        const int a = coverage16 * 255 / 16;
        const int under = p[3];
        const int outA = a + under * (255 - a) / 255;
        if (outA == 0) return;
        // Dividing by the resulting alpha keeps the stored colour unmultiplied. Over a transparent
        // pixel the terms cancel and the result is the shape's own colour, so soft edges do not
        // darken.
        auto channel = [&](int top, int bottom) {
            return clampByte((top * a + bottom * under * (255 - a) / 255) / outA);
        };
        p[0] = static_cast<uint8_t>(channel(c.r, p[0]));
        p[1] = static_cast<uint8_t>(channel(c.g, p[1]));
        p[2] = static_cast<uint8_t>(channel(c.b, p[2]));
        p[3] = static_cast<uint8_t>(outA);
    }
    template <class Fn>
    void each(Fn fn) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) fn(x, y);
    }
    // Shapes in a design space of 0..1000 across the texture (y down), anti-aliased with 4 x 4
    // samples per pixel. `inside(px, py)` gets sample points in the same space scaled by
    // `scale()`.
    int64_t scale() const { return static_cast<int64_t>(size) * 8; }
    template <class Inside>
    void fill(Rgb c, Inside inside) {
        each([&](int x, int y) {
            int n = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    // Sample positions in units of 1 / (size * 8) of the texture, times 1000.
                    const int64_t px = static_cast<int64_t>((x * 4 + i) * 2 + 1) * 1000;
                    // The odd multiples put samples at the centres of the 4 x 4 subcells. At size
                    // 128 they run from 1000 to 1023000, and the design width of 1000 maps to
                    // 1024000, so no sample falls outside the texture.
                    const int64_t py = static_cast<int64_t>((y * 4 + j) * 2 + 1) * 1000;
                    n += inside(px, py) ? 1 : 0;
                }
            // n counts hits from 0 to 16, exactly the coverage range blend takes.
            blend(x, y, c, n);
        });
    }

    int size;
    std::vector<uint8_t> pixels;
};

// Shape tests, design coordinates (0..1000) scaled to the canvas's sample space.
struct Pt {
    int64_t x, y;
};
// At size 128 scale() is 1024, so design x = 500 becomes 512000, the middle of the sample range.
Pt design(const Canvas& c, int x, int y) { return {x * c.scale(), y * c.scale()}; }

// A point is inside when it lies on the same side of all edges, so corners may be listed in either
// direction, but the shape must be convex. A point on an edge's line gives 0 and is not held
// against it. An empty list would contain every point.
bool inConvex(const std::vector<Pt>& poly, int64_t px, int64_t py) {
    int sign = 0;
    for (size_t k = 0; k < poly.size(); ++k) {
        const Pt a = poly[k], b = poly[(k + 1) % poly.size()];
        // Edge function in a wider type: the products reach 10^15.
        const __int128 e = static_cast<__int128>(b.x - a.x) * (py - a.y) - static_cast<__int128>(b.y - a.y) * (px - a.x);
        const int s = e > 0 ? 1 : (e < 0 ? -1 : 0);
        if (s == 0) continue;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

// Converts the corners once, before the fill, rather than for each sample. The result fits this
// canvas's size only.
std::vector<Pt> polygon(const Canvas& c, std::initializer_list<std::pair<int, int>> points) {
    std::vector<Pt> out;
    for (auto [x, y] : points) out.push_back(design(c, x, y));
    return out;
}

bool inRect(const Canvas& c, int64_t px, int64_t py, int x0, int y0, int x1, int y1) {
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so two
    // that touch share no sample.
    return px >= x0 * c.scale() && px < x1 * c.scale() && py >= y0 * c.scale() && py < y1 * c.scale();
}

bool inCircle(const Canvas& c, int64_t px, int64_t py, int cx, int cy, int r) {
    // Squares are compared, which avoids a root and any rounding; the wider type leaves room for
    // the products.
    const __int128 dx = px - cx * c.scale(), dy = py - cy * c.scale(), rr = r * c.scale();
    return dx * dx + dy * dy <= rr * rr;
}

// ---- the generators

void grass(Canvas& c, uint32_t seed) {
    // The ground generators share this scheme: tiling noise picks a colour between two ends, then
    // a hash of the pixel adds fine grain.
    const Rgb dark{46, 88, 30}, light{98, 142, 50};
    c.each([&](int x, int y) {
        Rgb col = lerp(dark, light, fbm(x, y, c.size, 4, 5, seed));
        // Mixing a constant into the seed separates the grain from the noise made from the same
        // seed. Each generator that adds grain uses its own.
        const uint32_t h = hash3(x, y, seed ^ 0xA511u);
        // Shifts green alone, by -12 to 12.
        col.g += static_cast<int>(h % 25) - 12;  // blades
        // Hits about 1.5% of the pixels. The colour is replaced outright, so sharing h with the
        // line above leaves no visible link.
        if (h % 1000 < 15) col = {150, 150, 70};  // dry tips
        c.put(x, y, col);
    });
}

void dirt(Canvas& c, uint32_t seed) {
    const Rgb dark{86, 62, 40}, light{142, 106, 72};
    c.each([&](int x, int y) {
        Rgb col = lerp(dark, light, fbm(x, y, c.size, 4, 5, seed));
        const uint32_t h = hash3(x, y, seed ^ 0xD127u);
        col = shade(col, static_cast<int>(h % 17) - 8);
        // At size 256 the 32 cells are 8 pixels wide, and only the peaks of the noise pass the
        // threshold, which gives small separate spots.
        if (valueNoise(x, y, c.size, 32, 32, seed + 7) > 60000) col = shade(col, 28);  // pebbles
        c.put(x, y, col);
    });
}

// A triangle wave, 0..65535, `period` pixels long.
int triangleWave(int v, int period) {
    // The second remainder handles negative v: -3 with period 16 becomes 13. The period must not
    // be 0, so callers keep it at 2 or more.
    const int p = ((v % period) + period) % period;
    const int half = period / 2;
    // Rises over the first half and falls over the second. For p = 13 and period 16 the distance
    // from the end is 3, giving 3 * 65535 / 8 = 24575.
    return (p < half ? p : period - p) * 65535 / std::max(1, half);
}

void sand(Canvas& c, uint32_t seed) {
    const Rgb dark{188, 162, 112}, light{226, 204, 152};
    c.each([&](int x, int y) {
        Rgb col = lerp(dark, light, fbm(x, y, c.size, 2, 4, seed));
        // Wind ripples, bent by noise.
        const int bend = valueNoise(x, y, c.size, 4, 4, seed + 3) * (c.size / 8) / 65536;
        // Adds -8 to 7. At size 256 a ripple is 16 pixels long and divides the height evenly, and
        // the bend comes from tiling noise, so the ripples join across repeats.
        col = shade(col, (triangleWave(y + bend, std::max(2, c.size / 16)) - 32768) / 4096);
        col = shade(col, static_cast<int>(hash3(x, y, seed ^ 0x5A4Du) % 13) - 6);
        c.put(x, y, col);
    });
}

void snow(Canvas& c, uint32_t seed) {
    const Rgb dark{222, 230, 240}, light{250, 252, 255};
    c.each([&](int x, int y) {
        Rgb col = lerp(dark, light, fbm(x, y, c.size, 4, 4, seed));
        // The base is already close to white, so these few full white pixels show as a faint
        // glitter.
        if (hash3(x, y, seed ^ 0x5E0Eu) % 1000 < 4) col = {255, 255, 255};  // sparkle
        c.put(x, y, col);
    });
}

void rock(Canvas& c, uint32_t seed) {
    const Rgb dark{78, 74, 70}, light{150, 144, 136};
    c.each([&](int x, int y) {
        const int n = fbm(x, y, c.size, 4, 5, seed);
        // Folds the noise around its middle: the ridge is highest where the noise crosses about
        // 32767 and falls off on both sides, so the high values trace thin winding lines.
        const int ridge = 65535 - std::abs(2 * fbm(x, y, c.size, 8, 3, seed + 17) - 65535);
        Rgb col = lerp(dark, light, n);
        // Darkens gradually, by up to 55 at the centre of a crack, so its edges stay soft.
        if (ridge > 60000) col = shade(col, -(ridge - 60000) / 100);  // cracks
        col = shade(col, static_cast<int>(hash3(x, y, seed ^ 0x20C4u) % 11) - 5);
        c.put(x, y, col);
    });
}

// Shared with road, so for one seed and size the road's surface equals plain asphalt wherever no
// line is painted.
Rgb asphaltAt(const Canvas& c, int x, int y, uint32_t seed) {
    Rgb col = lerp({50, 50, 53}, {68, 68, 71}, fbm(x, y, c.size, 8, 3, seed));
    const uint32_t h = hash3(x, y, seed ^ 0xA5F7u);
    col = shade(col, static_cast<int>(h % 21) - 10);
    // About 3% of the pixels are lightened, on top of the grain.
    if (h % 100 < 3) col = shade(col, 22);  // aggregate
    return col;
}

void asphalt(Canvas& c, uint32_t seed) {
    c.each([&](int x, int y) { c.put(x, y, asphaltAt(c, x, y, seed)); });
}

// Asphalt with white edge lines and a dashed yellow centre line; the road runs along v.
void road(Canvas& c, uint32_t seed) {
    const int s = c.size;
    c.each([&](int x, int y) {
        Rgb col = asphaltAt(c, x, y, seed);
        // Column in thousandths of the width, so the markings keep their proportions at any size.
        // At 256 pixels the left line, 40 to 69, covers columns 11 to 17.
        const int u = x * 1000 / s;
        // Darkens the paint by 0 to 29 per pixel; it has no effect on the asphalt.
        const int wear = static_cast<int>(hash3(x, y, seed ^ 0x11u) % 30);
        if ((u >= 40 && u < 70) || (u >= 930 && u < 960)) col = {228 - wear, 228 - wear, 222 - wear};
        // Two dashes per texture, each followed by an equal gap: rows 0 to 63 and 128 to 191 at
        // size 256. The pattern ends on a gap, so it continues evenly into the next repeat.
        const bool dash = (y % (s / 2)) < s / 4;
        if (u >= 485 && u < 515 && dash) col = {222 - wear, 182 - wear, 40};
        c.put(x, y, col);
    });
}

void water(Canvas& c, uint32_t seed) {
    const Rgb deep{24, 78, 124}, shallow{44, 118, 166};
    const int s = c.size;
    c.each([&](int x, int y) {
        const int w1 = triangleWave(x + y, std::max(2, s / 4));
        // The added s * 4 keeps the argument positive and is a whole number of periods at
        // power-of-two sizes from 8 up, so it does not shift the wave.
        const int w2 = triangleWave(x - 2 * y + s * 4, std::max(2, s / 2));
        const int n = fbm(x, y, s, 4, 3, seed);
        // The weights add up to one, so t stays at or below 65533, within the range lerp expects.
        const int t = (w1 / 4 + w2 / 4 + n / 2);
        Rgb col = lerp(deep, shallow, t);
        // Needing both the wave's peak and high noise breaks the crests into patches instead of
        // unbroken stripes.
        if (w1 > 62000 && n > 36000) col = shade(col, 40);  // crests
        c.put(x, y, col);
    });
}

void concrete(Canvas& c, uint32_t seed) {
    const int s = c.size;
    // 2 pixels at size 256, and at least 1 so that joints do not vanish on small textures.
    const int joint = std::max(1, s / 128);
    c.each([&](int x, int y) {
        Rgb col = lerp({156, 156, 152}, {188, 188, 184}, fbm(x, y, s, 8, 4, seed));
        col = shade(col, static_cast<int>(hash3(x, y, seed ^ 0xC0C0u) % 15) - 7);
        // Joints lie at the start of each half, not at the far edges, so repeated tiles show one
        // joint between them rather than two.
        if (x % (s / 2) < joint || y % (s / 2) < joint) col = shade(col, -48);  // slab joints
        c.put(x, y, col);
    });
}

void metal(Canvas& c, uint32_t seed) {
    const int s = c.size;
    c.each([&](int x, int y) {
        // Brushed: streaks along x.
        const int streak = valueNoise(x, y, s, 2, std::max(2, s / 2), seed);
        // With 2 cells across and size / 2 down, a 256 pixel texture has noise cells of 128 x 2
        // pixels, which is what draws the noise out into streaks.
        Rgb col = lerp({138, 142, 148}, {178, 182, 188}, streak);
        col = shade(col, static_cast<int>(hash3(x, y, seed ^ 0x3E7Au) % 9) - 4);
        if (y % (s / 2) < std::max(1, s / 128)) col = shade(col, -50);  // panel seams
        c.put(x, y, col);
    });
    // Rivets along the seams.
    c.fill({205, 208, 212}, [&](int64_t px, int64_t py) {
        // Centres run from 62 to 937 in steps of 125. The distance across the tile's edge, 63 +
        // 62, is also 125, so the spacing holds when the texture repeats. The two rows sit just
        // below the seams at 0 and 500.
        for (int k = 0; k < 8; ++k)
            for (int row : {30, 530})
                if (inCircle(c, px, py, 62 + k * 125, row, 12)) return true;
        return false;
    });
}

void checker(Canvas& c, uint32_t) {
    c.each([&](int x, int y) {
        // Splits each side into 8 squares. The even count keeps the colours alternating across
        // repeats.
        const bool on = ((x * 8 / c.size) + (y * 8 / c.size)) % 2 == 0;
        c.put(x, y, on ? Rgb{255, 255, 255} : Rgb{32, 32, 32});
    });
}

void white(Canvas& c, uint32_t) {
    // Multiplied by a recipe's tint, this becomes a flat image of that tint.
    c.each([&](int x, int y) { c.put(x, y, {255, 255, 255}); });
}

// A soft round dot for particles: white, alpha falling to 0 at the edge.
void particle(Canvas& c, uint32_t) {
    const int64_t s = c.size;
    c.each([&](int x, int y) {
        // Doubled coordinates keep the centre, which lies between pixels at even sizes, a whole
        // number.
        const int64_t dx = 2 * x + 1 - s, dy = 2 * y + 1 - s;
        // Squared distance from the centre, with 65536 standing for the circle that touches the
        // texture's sides.
        const int64_t q = (dx * dx + dy * dy) * 65536 / (s * s);
        int a = 0;
        if (q < 65536) {
            const int64_t t = 65536 - q;
            // Squaring t makes the fall-off gentle near the rim. Halfway out q is 16384 and t is
            // 49152, giving an alpha of 144. At t = 65536 the shift would give 256, hence the
            // limit.
            a = static_cast<int>(std::min<int64_t>(255, (t * t) >> 24));
        }
        // Transparent pixels are white too, so filtering between them and the dot brings in no
        // dark fringe.
        c.put(x, y, {255, 255, 255}, a);
    });
}

// A blue direction sign with a white border and an arrow pointing up.
void arrow(Canvas& c, uint32_t) {
    c.each([&](int x, int y) { c.put(x, y, {255, 255, 255}); });
    // Leaves 45 units of the white underneath as the border.
    c.fill({22, 82, 170}, [&](int64_t px, int64_t py) { return inRect(c, px, py, 45, 45, 955, 955); });
    const std::vector<Pt> head = polygon(c, {{500, 130}, {790, 470}, {210, 470}});
    c.fill({255, 255, 255}, [&](int64_t px, int64_t py) {
        // Head and shaft overlap from 460 to 470, so no gap shows. Testing both in one fill counts
        // a shared sample once; separate fills would blend their common edge pixels twice.
        return inConvex(head, px, py) || inRect(c, px, py, 405, 460, 595, 870);
    });
}

// A warning triangle: red border, white field, black exclamation mark; transparent around.
void warning(Canvas& c, uint32_t) {
    // Painted from the outside in: the smaller white triangle covers the middle of the red one and
    // leaves the border.
    const std::vector<Pt> outer = polygon(c, {{500, 60}, {960, 900}, {40, 900}});
    const std::vector<Pt> inner = polygon(c, {{500, 230}, {810, 800}, {190, 800}});
    c.fill({200, 24, 24}, [&](int64_t px, int64_t py) { return inConvex(outer, px, py); });
    c.fill({255, 255, 255}, [&](int64_t px, int64_t py) { return inConvex(inner, px, py); });
    c.fill({16, 16, 16}, [&](int64_t px, int64_t py) {
        return inRect(c, px, py, 466, 380, 534, 650) || inCircle(c, px, py, 500, 715, 38);
    });
}

// A stop sign: a red octagon with a white rim and STOP in white; transparent around.
void stop(Canvas& c, uint32_t) {
    const std::vector<Pt> rim =
        polygon(c, {{316, 20}, {684, 20}, {980, 316}, {980, 684}, {684, 980}, {316, 980}, {20, 684}, {20, 316}});
    const std::vector<Pt> field =
        polygon(c, {{332, 60}, {668, 60}, {940, 332}, {940, 668}, {668, 940}, {332, 940}, {60, 668}, {60, 332}});
    c.fill({255, 255, 255}, [&](int64_t px, int64_t py) { return inConvex(rim, px, py); });
    c.fill({196, 20, 24}, [&](int64_t px, int64_t py) { return inConvex(field, px, py); });
    // 5 x 7 letters.
    static const char* const kLetters[4][7] = {
        {".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."},
        {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},
        {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
        {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},
    };
    // Four letters of 5 columns with 3 blank columns between make 23 columns, or 759 units, from
    // 120 to 879. Seven rows make 231 units, from 385 to 616. Both are centred to within a unit.
    const int unit = 33, x0 = 120, y0 = 385;
    c.fill({255, 255, 255}, [&](int64_t px, int64_t py) {
        for (int l = 0; l < 4; ++l)
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col) {
                    if (kLetters[l][row][col] != '#') continue;
                    // The step of 6 is a letter's 5 columns plus one blank.
                    const int lx = x0 + (l * 6 + col) * unit, ly = y0 + row * unit;
                    if (inRect(c, px, py, lx, ly, lx + unit, ly + unit)) return true;
                }
        return false;
    });
}

// size and repeat are the defaults for a recipe that leaves them open; paint fills a canvas of any
// positive size.
struct Generator {
    std::string_view name;
    int size;
    bool repeat;
    void (*paint)(Canvas&, uint32_t);
};

// Lookups, defaults and the list of known names in error messages read this table, so a new
// generator needs just a row here and a higher count. A count larger than the list would leave
// rows with an empty name and a null paint.
constexpr std::array<Generator, 16> kGenerators = {{
    {"grass", 256, true, grass},
    {"dirt", 256, true, dirt},
    {"sand", 256, true, sand},
    {"snow", 256, true, snow},
    {"rock", 256, true, rock},
    {"asphalt", 256, true, asphalt},
    {"road", 256, true, road},
    {"water", 256, true, water},
    {"concrete", 256, true, concrete},
    {"metal", 256, true, metal},
    {"checker", 64, true, checker},
    {"white", 8, true, white},
    {"particle", 64, false, particle},
    {"arrow", 128, false, arrow},
    {"warning", 128, false, warning},
    {"stop", 128, false, stop},
}};

// Exact, case-sensitive match. The pointer refers to the constant table and stays good for the
// program's life.
const Generator* findGenerator(std::string_view name) {
    for (const Generator& g : kGenerators)
        if (g.name == name) return &g;
    return nullptr;
}

}  // namespace

std::span<const std::string_view> textureGeneratorNames() {
    // Built once and kept, so the returned span stays valid.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Generator& g : kGenerators) out.push_back(g.name);
        return out;
    }();
    return names;
}

bool isTextureGenerator(std::string_view name) { return findGenerator(name) != nullptr; }

int defaultTextureSize(std::string_view generator) {
    const Generator* g = findGenerator(generator);
    // An unknown name gives size 0 here, while defaultTextureRepeat answers true for one.
    return g ? g->size : 0;
}

bool defaultTextureRepeat(std::string_view generator) {
    const Generator* g = findGenerator(generator);
    return g ? g->repeat : true;
}

std::vector<uint8_t> generateTexturePixels(const TextureRecipe& recipe) {
    const Generator* g = findGenerator(recipe.generator);
    if (!g) return {};
    // The 8 to 2048 range is checked in parseTextureFile; a recipe filled in by code is used as it
    // stands.
    const int size = recipe.size > 0 ? recipe.size : g->size;
    Canvas canvas(size);
    g->paint(canvas, recipe.seed);
    if (recipe.tint != Color::white()) {
        // Floating point is used here alone, once per channel, to turn the tint into bytes: 0.5
        // becomes 128. The pixels themselves are then multiplied as integers.
        const int t[4] = {static_cast<int>(std::lround(std::clamp(recipe.tint.r, 0.0f, 1.0f) * 255)),
                          static_cast<int>(std::lround(std::clamp(recipe.tint.g, 0.0f, 1.0f) * 255)),
                          static_cast<int>(std::lround(std::clamp(recipe.tint.b, 0.0f, 1.0f) * 255)),
                          static_cast<int>(std::lround(std::clamp(recipe.tint.a, 0.0f, 1.0f) * 255))};
        // Bytes run r, g, b, a, so k % 4 picks the matching tint channel and the tint's alpha
        // scales the image's alpha. Adding 127 rounds to nearest: 200 with tint 128 gives 25727 /
        // 255 = 100, and 255 leaves a byte unchanged.
        for (size_t k = 0; k < canvas.pixels.size(); ++k)
            canvas.pixels[k] = static_cast<uint8_t>((canvas.pixels[k] * t[k % 4] + 127) / 255);
    }
    // The move must be written out: a member of a local object is not moved on return by itself
    // and would be copied.
    return std::move(canvas.pixels);
}

}  // namespace platform

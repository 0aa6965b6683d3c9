/*
 * Describes the icon as a list of shapes and turns that list into SVG text or a pixel image.
 * tankerBadge fills the list from back to front, and both outputs walk it in that order, so a
 * later shape covers an earlier one. Geometry is in units of the 512-wide square; raster() scales
 * its sample points into that space and asks covers() about each shape. Radius limits and gradient
 * spans are worked out the same way on both paths, and a change to one must be made to the other.
 */
#include "tools/icon_gen/icon_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

using Color = IconArt::Color;
using Shape = IconArt::Shape;
using Kind = IconArt::Kind;

// The casts keep the low eight bits of each shift, so 0xffd36b gives red 0xff, green 0xd3 and blue
// 0x6b. The colour is opaque.
constexpr Color rgb(uint32_t hex) {
    return Color{static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8), static_cast<uint8_t>(hex), 255};
}

// Equal top and bottom colours make the shape flat, so svg() writes a plain fill for it.
Shape circle(double cx, double cy, double r, Color c) {
    Shape s;
    s.kind = Kind::Circle;
    s.x0 = cx;
    s.y0 = cy;
    s.radius = r;
    s.top = s.bottom = c;
    return s;
}

Shape roundRect(double x0, double y0, double x1, double y1, double r, Color top, Color bottom) {
    Shape s;
    s.kind = Kind::RoundRect;
    s.x0 = x0;
    s.y0 = y0;
    s.x1 = x1;
    s.y1 = y1;
    s.radius = r;
    s.top = top;
    s.bottom = bottom;
    return s;
}

Shape polygon(std::vector<IconArt::Point> points, Color c) {
    Shape s;
    s.kind = Kind::Polygon;
    s.points = std::move(points);
    s.top = s.bottom = c;
    return s;
}

// The shape's vertical extent, which its gradient spans.
void extent(const Shape& s, double& top, double& bottom) {
    switch (s.kind) {
        case Kind::Circle: top = s.y0 - s.radius; bottom = s.y0 + s.radius; return;
        case Kind::RoundRect: top = s.y0; bottom = s.y1; return;
        case Kind::Polygon:
            // Starting from the first point rather than from 0 keeps 0 out of the range. A polygon
            // with no points gets an empty extent at 0.
            top = bottom = s.points.empty() ? 0 : s.points[0].y;
            for (const auto& p : s.points) {
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
            return;
    }
}

bool flat(const Shape& s) {
    return s.top.r == s.bottom.r && s.top.g == s.bottom.g && s.top.b == s.bottom.b && s.top.a == s.bottom.a;
}

std::string hex(Color c) {
    // Seven characters and the terminating zero fill the buffer exactly.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

// %g drops trailing zeros, so 512.0 becomes "512", and keeps six significant digits.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

// The order of the add calls is the painting order, so moving one changes what hides what.
IconArt IconArt::tankerBadge() {
    IconArt art;
    const Color ink = rgb(0x1c2430), steel = rgb(0x3b4a5a), hub = rgb(0xa7b3bd);
    // The badge: a dark rim round a sunset face, the sun low behind the truck, a dusty road.
    art.setBadgeFace(256, 256, 226);
    // Three discs on one centre with radii 248, 236 and 226 leave a dark ring 12 wide and a light
    // one 10 wide. The last radius must equal the one given to setBadgeFace, or clipped shapes
    // would miss the face's edge.
    art.add(circle(256, 256, 248, rgb(0x1c2430)));
    art.add(circle(256, 256, 236, rgb(0xf3f0e8)));
    Shape face = circle(256, 256, 226, {});
    face.top = rgb(0xffd36b);
    face.bottom = rgb(0xf0793a);
    art.add(face);
    art.add(circle(330, 178, 64, rgb(0xfff3c8)));
    // The road spans the whole square and relies on the clip for its round edge. Its gradient
    // still runs from 372 to 512, though the face ends at 482, so the darkest tone is not reached.
    Shape road = roundRect(0, 372, 512, 512, 0, rgb(0x9c4a2a), rgb(0x6e3020));
    road.clipToBadge = true;
    art.add(road);
    Shape stripe = roundRect(0, 392, 512, 398, 0, rgb(0xd9894f), rgb(0xd9894f));
    stripe.clipToBadge = true;
    art.add(stripe);

    // The tanker facing right: the tank on its frame, the cab, the wheels.
    art.add(roundRect(58, 298, 452, 332, 8, ink, ink));   // chassis
    // The radius of 60 is half the tank's height of 120, which makes both ends full half circles.
    art.add(roundRect(66, 176, 330, 296, 60, steel, ink)); // tank
    art.add(roundRect(96, 196, 300, 210, 7, rgb(0x6d8193), rgb(0x6d8193)));  // highlight along the tank
    for (double x : {132.0, 198.0, 264.0})
        art.add(roundRect(x - 4, 178, x + 4, 294, 3, rgb(0x27313d), rgb(0x27313d)));  // bands
    art.add(roundRect(170, 162, 226, 180, 5, ink, ink));  // the filler hatch
    art.add(polygon({{342, 206}, {398, 206}, {444, 262}, {452, 270}, {452, 332}, {342, 332}}, ink));  // cab
    art.add(polygon({{358, 222}, {392, 222}, {426, 262}, {358, 262}}, rgb(0xbfe3f2)));                 // window
    art.add(roundRect(330, 250, 342, 332, 2, ink, ink));  // the coupling
    art.add(roundRect(444, 286, 460, 300, 3, rgb(0xffe08a), rgb(0xffe08a)));  // headlight
    for (double x : {116.0, 184.0, 290.0, 408.0}) {
        // The wheels reach down to 342 + 34 = 376, just past the road's upper edge at 372, so the
        // truck stands on the road.
        art.add(circle(x, 342, 34, ink));
        art.add(circle(x, 342, 13, hub));
    }
    return art;
}

// Tells whether a point in icon units lies in the shape. Points exactly on the edge of a circle or
// rounded rectangle count as inside.
bool IconArt::covers(const Shape& s, double x, double y) const {
    if (s.clipToBadge) {
        const double dx = x - face_.cx, dy = y - face_.cy;
        if (dx * dx + dy * dy > face_.r * face_.r) return false;
    }
    switch (s.kind) {
        case Kind::Circle: {
            const double dx = x - s.x0, dy = y - s.y0;
            return dx * dx + dy * dy <= s.radius * s.radius;
        }
        case Kind::RoundRect: {
            if (x < s.x0 || x > s.x1 || y < s.y0 || y > s.y1) return false;
            // Limiting the radius to half the shorter side keeps the lower bound of each clamp
            // below from passing the upper one, which std::clamp requires. svg() applies the same
            // limit.
            const double r = std::min({s.radius, (s.x1 - s.x0) / 2, (s.y1 - s.y0) / 2});
            // (cx, cy) is the nearest point of the rectangle shrunk by r, so only corners are cut.
            // For the chassis (58, 298)-(452, 332) with r 8, the point (60, 300) is 6 off both
            // ways and 72 > 64 puts it outside; (60, 310) is off only in x and is inside.
            const double cx = std::clamp(x, s.x0 + r, s.x1 - r), cy = std::clamp(y, s.y0 + r, s.y1 - r);
            const double dx = x - cx, dy = y - cy;
            return dx * dx + dy * dy <= r * r;
        }
        case Kind::Polygon: {
            // Even-odd crossings of a ray to the right.
            bool inside = false;
            // j trails i by one and starts at the last point, which closes the outline. With no
            // points it wraps around, but the loop body then never runs.
            for (size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
                const Point& a = s.points[i];
                const Point& b = s.points[j];
                // The first test holds only when the edge's ends lie on different sides of y, so
                // b.y - a.y cannot be 0. At y = 242 the window's slanted edge is crossed at x =
                // 409: from x = 400 that is one crossing, inside, and from 415 none, outside.
                if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            }
            return inside;
        }
    }
    return false;
}

std::string IconArt::svg() const {
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(kSide) << "\" height=\"" << num(kSide)
        << "\" viewBox=\"0 0 " << num(kSide) << " " << num(kSide) << "\">\n";
    out << "  <defs>\n    <clipPath id=\"face\"><circle cx=\"" << num(face_.cx) << "\" cy=\"" << num(face_.cy)
        << "\" r=\"" << num(face_.r) << "\"/></clipPath>\n";
    for (size_t k = 0; k < shapes_.size(); ++k) {
        const Shape& s = shapes_[k];
        // Gradients are named by the shape's index, so flat shapes leave gaps in the numbering.
        // The second loop builds the same names from the same index.
        if (flat(s)) continue;
        double top = 0, bottom = 0;
        extent(s, top, bottom);
        // userSpaceOnUse makes the stops run over absolute icon coordinates, the same extent
        // raster() interpolates over.
        out << "    <linearGradient id=\"g" << k << "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" << num(top)
            << "\" x2=\"0\" y2=\"" << num(bottom) << "\"><stop offset=\"0\" stop-color=\"" << hex(s.top)
            << "\"/><stop offset=\"1\" stop-color=\"" << hex(s.bottom) << "\"/></linearGradient>\n";
    }
    out << "  </defs>\n";
    for (size_t k = 0; k < shapes_.size(); ++k) {
        const Shape& s = shapes_[k];
        const std::string fill = flat(s) ? hex(s.top) : "url(#g" + std::to_string(k) + ")";
        std::string attrs = " fill=\"" + fill + "\"";
        if (s.clipToBadge) attrs += " clip-path=\"url(#face)\"";
        switch (s.kind) {
            case Kind::Circle:
                out << "  <circle cx=\"" << num(s.x0) << "\" cy=\"" << num(s.y0) << "\" r=\"" << num(s.radius) << "\""
                    << attrs << "/>\n";
                break;
            case Kind::RoundRect: {
                const double r = std::min({s.radius, (s.x1 - s.x0) / 2, (s.y1 - s.y0) / 2});
                out << "  <rect x=\"" << num(s.x0) << "\" y=\"" << num(s.y0) << "\" width=\"" << num(s.x1 - s.x0)
                    << "\" height=\"" << num(s.y1 - s.y0) << "\"";
                // Only rx is written, as SVG then uses the same value for ry.
                if (r > 0) out << " rx=\"" << num(r) << "\"";
                out << attrs << "/>\n";
                break;
            }
            case Kind::Polygon:
                out << "  <polygon points=\"";
                for (size_t i = 0; i < s.points.size(); ++i)
                    out << (i ? " " : "") << num(s.points[i].x) << "," << num(s.points[i].y);
                out << "\"" << attrs << "/>\n";
                break;
        }
    }
    out << "</svg>\n";
    return out.str();
}

// Needs a size above 0. Pixels start as transparent black, and those that no shape covers stay so.
platform::RgbaImage IconArt::raster(int size) const {
    platform::RgbaImage image;
    image.width = image.height = size;
    image.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
    // Small icons get more samples per pixel: their edges are most of what is seen.
    const int grid = size <= 32 ? 16 : size <= 128 ? 8 : 4;
    // Icon units per pixel: at size 16 a pixel is 32 units wide, and its 16 x 16 samples lie 2
    // units apart.
    const double scale = kSide / size;
    std::vector<double> tops(shapes_.size()), bottoms(shapes_.size());
    // Extents are the same for every sample, so they are worked out once, before the pixel loops.
    for (size_t k = 0; k < shapes_.size(); ++k) extent(shapes_[k], tops[k], bottoms[k]);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Premultiplied sums over the samples.
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < grid; ++sy) {
                for (int sx = 0; sx < grid; ++sx) {
                    // The added 0.5 puts a sample in the middle of its cell. At size 16 the first
                    // one lies at 1 unit, not on the border.
                    const double x = (px + (sx + 0.5) / grid) * scale, y = (py + (sy + 0.5) / grid) * scale;
                    double cr = 0, cg = 0, cb = 0, ca = 0;
                    for (size_t k = 0; k < shapes_.size(); ++k) {
                        const Shape& s = shapes_[k];
                        if (!covers(s, x, y)) continue;
                        const double span = bottoms[k] - tops[k];
                        // A shape without height would divide by zero, so it takes its top colour.
                        const double t = span > 0 ? std::clamp((y - tops[k]) / span, 0.0, 1.0) : 0.0;
                        const double sa = (s.top.a + (s.bottom.a - s.top.a) * t) / 255.0;
                        const double sr = (s.top.r + (s.bottom.r - s.top.r) * t) / 255.0;
                        const double sg = (s.top.g + (s.bottom.g - s.top.g) * t) / 255.0;
                        const double sb = (s.top.b + (s.bottom.b - s.top.b) * t) / 255.0;
                        // Each shape is blended over what lies beneath it, with colours kept
                        // multiplied by alpha. An opaque shape therefore replaces the earlier
                        // ones.
                        cr = sr * sa + cr * (1 - sa);
                        cg = sg * sa + cg * (1 - sa);
                        cb = sb * sa + cb * (1 - sa);
                        ca = sa + ca * (1 - sa);
                    }
                    r += cr;
                    g += cg;
                    b += cb;
                    a += ca;
                }
            }
            const double n = grid * grid;
            uint8_t* out = &image.pixels[(static_cast<size_t>(py) * size + px) * 4];
            const double alpha = a / n;
            auto channel = [&](double premultiplied) {
                // Dividing by the summed alpha instead of the sample count keeps edges from
                // darkening. If opaque white covers 32 of 64 samples, both sums are 32, so the
                // colour is 255 and the alpha 0.5 * 255, rounded to 128. The test for a > 0 below
                // guards the division.
                return static_cast<uint8_t>(std::lround(std::clamp(premultiplied / a, 0.0, 1.0) * 255));
            };
            if (a > 0) {
                out[0] = channel(r);
                out[1] = channel(g);
                out[2] = channel(b);
            }
            out[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    }
    return image;
}

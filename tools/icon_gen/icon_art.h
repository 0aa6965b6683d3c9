#pragma once
// IconArt: the game's icon as a list of flat shapes on a 512-unit square, painted in order.
// The same list becomes the SVG and, sampled on a grid, each PNG size, so the two never drift.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/png_file.h"

class IconArt {
public:
    struct Color {
        uint8_t r = 0, g = 0, b = 0, a = 255;
    };
    struct Point {
        double x = 0, y = 0;
    };
    enum class Kind { Circle, RoundRect, Polygon };
    struct Shape {
        Kind kind = Kind::Circle;
        // Circle: centre and radius. RoundRect: corners (x0, y0)-(x1, y1) and corner radius.
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0, radius = 0;
        std::vector<Point> points;  // Polygon
        Color top, bottom;          // a vertical gradient over the shape's height; equal: flat
        bool clipToBadge = false;   // painted only inside the badge's face
    };

    static constexpr double kSide = 512;

    // The tanker truck on its round badge.
    static IconArt tankerBadge();

    void add(Shape shape) { shapes_.push_back(std::move(shape)); }
    // The face circle that clipToBadge shapes stay inside.
    void setBadgeFace(double cx, double cy, double r) { face_ = {cx, cy, r}; }

    std::string svg() const;
    // A size x size picture; each pixel averages a grid of samples (finer for small sizes).
    platform::RgbaImage raster(int size) const;

private:
    struct Face {
        double cx = 0, cy = 0, r = 0;
    };
    bool covers(const Shape& s, double x, double y) const;
    std::vector<Shape> shapes_;
    Face face_;
};

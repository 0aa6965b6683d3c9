// The icon's PNGs and its SVG come from one list of shapes: the pictures show the shapes where
// the SVG puts them, with soft edges and a clear background.

#include "tools/icon_gen/icon_art.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Pixel {
    int r, g, b, a;
};

Pixel at(const platform::RgbaImage& image, double x512, double y512) {
    const int x = static_cast<int>(x512 * image.width / IconArt::kSide);
    const int y = static_cast<int>(y512 * image.height / IconArt::kSide);
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(IconArtTest, EverySizeShowsTheBadgeOnAClearBackground) {
    const IconArt art = IconArt::tankerBadge();
    for (int size : {16, 48, 256}) {
        SCOPED_TRACE(size);
        const platform::RgbaImage image = art.raster(size);
        ASSERT_EQ(image.width, size);
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(size) * size * 4);
        // Outside the badge: nothing. Inside: opaque.
        EXPECT_EQ(at(image, 2, 2).a, 0);
        EXPECT_EQ(at(image, 509, 509).a, 0);
        EXPECT_EQ(at(image, 256, 80).a, 255);
        // The rim's edge is blended, not stair-stepped: some pixel on it is part covered.
        bool soft = false;
        for (size_t k = 3; k < image.pixels.size(); k += 4) soft = soft || (image.pixels[k] > 0 && image.pixels[k] < 255);
        EXPECT_TRUE(soft);
    }
}

TEST(IconArtTest, TheTruckIsDarkOnTheSunsetAndTheWindowLight) {
    const platform::RgbaImage image = IconArt::tankerBadge().raster(128);
    const Pixel sky = at(image, 256, 60), tank = at(image, 200, 260), window = at(image, 375, 245);
    EXPECT_GT(sky.r, 200);
    EXPECT_LT(tank.r + tank.g + tank.b, 200);
    EXPECT_GT(window.b, 200);
    // The gradient runs down the face: warmer (less green) at the bottom.
    EXPECT_LT(at(image, 240, 360).g, sky.g);
}

TEST(IconArtTest, SvgHoldsTheSameShapesClippedAndGraded) {
    const std::string svg = IconArt::tankerBadge().svg();
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_NE(svg.find("viewBox=\"0 0 512 512\""), std::string::npos);
    EXPECT_NE(svg.find("<clipPath id=\"face\"><circle cx=\"256\" cy=\"256\" r=\"226\"/></clipPath>"),
              std::string::npos);
    // Every gradient a shape uses is defined.
    int uses = 0;
    for (size_t at = svg.find("url(#g"); at != std::string::npos; at = svg.find("url(#g", at + 1), ++uses) {
        const std::string id = svg.substr(at + 5, svg.find(')', at) - at - 5);
        EXPECT_NE(svg.find("<linearGradient id=\"" + id + "\""), std::string::npos) << id;
    }
    EXPECT_GE(uses, 2);
    EXPECT_NE(svg.find("clip-path=\"url(#face)\""), std::string::npos);
}

}  // namespace

// The screenshot checker's statistics on pictures made here.

#include <gtest/gtest.h>

#include "picture_stats.h"

namespace {

// The channels are cut to a byte, so c should stay within 0 to 255. Alpha is opaque throughout.
platform::RgbaImage filled(int w, int h, picture::Rgb c) {
    platform::RgbaImage image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (size_t k = 0; k < image.pixels.size(); k += 4) {
        image.pixels[k] = static_cast<uint8_t>(c.r);
        image.pixels[k + 1] = static_cast<uint8_t>(c.g);
        image.pixels[k + 2] = static_cast<uint8_t>(c.b);
        image.pixels[k + 3] = 255;
    }
    return image;
}

// Unlike the functions under test this does no clamping, so r must lie inside the image. Alpha
// keeps its old value.
void paint(platform::RgbaImage& image, picture::PixelRect r, picture::Rgb c) {
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * image.width + x) * 4;
            p[0] = static_cast<uint8_t>(c.r), p[1] = static_cast<uint8_t>(c.g), p[2] = static_cast<uint8_t>(c.b);
        }
}

TEST(PictureStatsTest, AOneColourPictureIsBlank) {
    const auto image = filled(64, 32, {30, 40, 50});
    EXPECT_EQ(picture::distinctColours(image), 1);
    // The two sums are floating point, so a flat picture may miss zero by a rounding error.
    EXPECT_NEAR(picture::lumaDeviation(image), 0, 1e-9);
}

TEST(PictureStatsTest, HalfBlackHalfWhiteDeviatesByHalfTheRange) {
    auto image = filled(10, 10, {0, 0, 0});
    paint(image, {0, 0, 10, 5}, {255, 255, 255});
    EXPECT_EQ(picture::distinctColours(image), 2);
    // Half the pixels have luma 0 and half 255. The mean is 127.5 and the mean square 32512.5, so
    // the variance is 16256.25 and its root 127.5.
    EXPECT_NEAR(picture::lumaDeviation(image), 127.5, 0.5);
}

TEST(PictureStatsTest, CountsInsideAndOutsideARectangle) {
    auto image = filled(20, 20, {100, 100, 100});
    paint(image, {5, 5, 10, 10}, {40, 230, 60});
    paint(image, {0, 0, 2, 1}, {40, 230, 60});
    // The rectangle encloses the whole 5 x 5 patch, 25 pixels, and leaves out the 2 x 1 patch in
    // the corner. Together they make the 27 found by the oversized rectangle below.
    const picture::PixelRect r{4, 4, 11, 11};
    EXPECT_EQ(picture::countInside(image, r, picture::isGreen), 25);
    EXPECT_EQ(picture::countOutside(image, r, picture::isGreen), 2);
    EXPECT_EQ(picture::countInside(image, {-5, -5, 100, 100}, picture::isGreen), 27) << "clamped to the picture";
    const picture::Rgb m = picture::mean(image, {5, 5, 10, 10});
    // The rectangle is exactly the green patch. If its right or bottom edge were counted in, the
    // grey around it would pull the mean below 230.
    EXPECT_EQ(m.g, 230);
}

TEST(PictureStatsTest, ColourFamiliesTellTheSceneApart) {
    EXPECT_TRUE(picture::isMagenta({224, 28, 200}));
    EXPECT_TRUE(picture::isMagenta({150, 20, 130})) << "a shaded face";
    // Green at 166 asks for red above 352, which no byte can reach.
    EXPECT_FALSE(picture::isMagenta({127, 166, 230})) << "sky";
    EXPECT_FALSE(picture::isMagenta({150, 150, 135})) << "ground";
    EXPECT_TRUE(picture::isGreen({40, 240, 60}));
    EXPECT_FALSE(picture::isGreen({127, 166, 230})) << "sky";
    EXPECT_FALSE(picture::isGreen({150, 150, 135})) << "ground";
    EXPECT_FALSE(picture::isGreen({224, 28, 200}));
}

TEST(PictureStatsTest, MiddleAndGrownRectangles) {
    const picture::PixelRect r{0, 0, 100, 50};
    const picture::PixelRect m = r.middle(0.5);
    EXPECT_EQ(m.x0, 25);
    EXPECT_EQ(m.x1, 75);
    // The vertical margin of 12.5 is rounded up to 13 on both sides, hence 13 and 50 - 13 = 37.
    EXPECT_EQ(m.y0, 13);
    EXPECT_EQ(m.y1, 37);
    // Growing by 2 moves all four edges, so each dimension gains 4.
    EXPECT_EQ(r.grown(2).area(), 104L * 54);
}

}  // namespace

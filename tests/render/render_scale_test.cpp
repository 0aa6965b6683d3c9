// The render scale: the 3D picture drawn at a fraction of the window's size and scaled up on
// the way to the window, under sprites drawn at the window's own size.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "render_system_support.h"

namespace rendertest {
namespace {

using platform::NullDevice;
using platform::renderScaleSide;

TEST(RenderScaleSideTest, SidesRoundToTheNearestPixelAndStayWithinOneAndTheSide) {
    struct Case {
        int side;
        float scale;
        int expected;
    };
    // Not a number fails every ordered comparison, so a plain clamp may let it through. The table
    // expects the whole side for it, as for a scale of 1.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Halves round up: 1281 x 0.5 = 640.5 gives 641. Other values go to the nearest: 1280 x 0.67 =
    // 857.6 gives 858 and 720 x 0.67 = 482.4 gives 482. Results below 1 become 1, also for a scale
    // of zero or less and for a side of 0, and scales above 1 give the side itself.
    const Case cases[] = {
        {1280, 0.75f, 960}, {720, 0.75f, 540}, {1280, 0.5f, 640}, {1281, 0.5f, 641}, {721, 0.5f, 361},
        {1280, 0.67f, 858}, {720, 0.67f, 482}, {3, 0.5f, 2},       {2, 0.67f, 1},     {1, 0.5f, 1},
        {3, 0.1f, 1},       {640, 0.0f, 1},    {640, -2.0f, 1},    {640, 1.0f, 640},  {640, 1.5f, 640},
        {640, nan, 640},    {0, 0.5f, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(renderScaleSide(c.side, c.scale), c.expected) << c.side << " at " << c.scale;
}

// One row of the table below: a quality level, an optional scale that overrides the level's own,
// and what must come out for a window of 64 x 48.
struct ScaleCase {
    const char* what;
    int quality;
    float scale;  // < 0: the level's own
    int sceneWidth, sceneHeight;
    // The copies a present at the picture's size makes: from width -> to width, in order.
    std::vector<std::pair<int, int>> blits;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScaleCase. It makes a failure show the description instead of the raw bytes of the struct.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.what; }

class RenderScaleTest : public NullRenderTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(RenderScaleTest, CamerasDrawAtTheScaledSizeAndOnePresentScalesItToTheWindow) {
    const ScaleCase& c = GetParam();
    system->setQualityLevel(c.quality);
    // Zero is a real scale here and has a case of its own, which is why a negative number stands
    // for "leave the level's scale".
    if (c.scale >= 0) system->setRenderScale(c.scale);
    Camera* cam = camera({0, 0, 0});
    box({0, 0, 5}, material(Color::red()));
    frame();
    EXPECT_EQ(system->sceneWidth(), c.sceneWidth);
    EXPECT_EQ(system->sceneHeight(), c.sceneHeight);
    const platform::TargetDesc* picture = device->target(system->pictureTarget());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, c.sceneWidth);
    EXPECT_EQ(picture->height, c.sceneHeight);
    int cameraPasses = 0;
    for (const auto& p : device->frame().passes) {
        if (p.desc.camera != cam) continue;  // the new picture's clear, the shadow map
        ++cameraPasses;
        EXPECT_EQ(p.desc.target, system->pictureTarget());
        EXPECT_EQ(p.desc.width, c.sceneWidth);
        EXPECT_EQ(p.desc.height, c.sceneHeight);
        // The picture's shape, not the rounded scaled one's.
        const platform::Mat4 expected = cam->projectionMatrix(static_cast<float>(kWidth) / kHeight);
        // At level 1 the picture is 43 x 32, a ratio of 1.344, while the window's is 64 / 48 =
        // 1.333. A projection made from the rounded size would look slightly stretched once scaled
        // up.
        for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(p.desc.frame.projection.m[k], expected.m[k]) << k;
    }
    EXPECT_EQ(cameraPasses, 1) << "the upscale is no pass of its own";

    system->sprites().addQuad(spriteStyle(platform::SpriteKind::Quad, Color::white()), {40, 30, 8, 6});
    system->present(kWidth, kHeight);
    const auto& blits = device->frame().blits;
    // Asserted, because the indexing and the front() and back() below need the counts to agree.
    ASSERT_EQ(blits.size(), c.blits.size());
    for (size_t k = 0; k < blits.size(); ++k) {
        EXPECT_EQ(blits[k].fromWidth, c.blits[k].first) << k;
        EXPECT_EQ(blits[k].toWidth, c.blits[k].second) << k;
    }
    // Together with the widths above, these pin both ends of the chain: it starts at the cameras'
    // picture and ends in target 0, the window.
    EXPECT_EQ(blits.front().from, system->pictureTarget());
    EXPECT_EQ(blits.back().to, 0u) << "ends in the window";
    EXPECT_EQ(blits.back().toHeight, kHeight);
    // The sprites at the window's own size, where its pointers are.
    ASSERT_EQ(device->frame().sprites.size(), 1u);
    const auto& sprite = device->frame().sprites[0];
    EXPECT_EQ(sprite.width, kWidth);
    EXPECT_EQ(sprite.height, kHeight);
    // The corner must stay at (40, 30) whatever the scale is. Were sprites placed in the scaled
    // picture, a scale of 0.5 would put it at (20, 15).
    const platform::SpriteVertex& v = device->frame().spriteVertices[sprite.draw.firstVertex];
    EXPECT_FLOAT_EQ(v.position.x, 40);
    EXPECT_FLOAT_EQ(v.position.y, 30);
}

// Sizes follow from 64 x 48, so the table changes with kWidth and kHeight: at level 1, 64 x 0.67 =
// 42.9 gives 43 and 48 x 0.67 = 32.2 gives 32. Multisampled pictures need a copy at their own size
// first, to resolve them, before any scaling. Tests are named by index, since the descriptions
// hold spaces and punctuation that GoogleTest does not accept in names.
INSTANTIATE_TEST_SUITE_P(
    Levels, RenderScaleTest,
    testing::Values(ScaleCase{"level 0: half size", 0, -1, 32, 24, {{32, 64}}},
                    ScaleCase{"level 1: two thirds, rounded", 1, -1, 43, 32, {{43, 64}}},
                    ScaleCase{"level 2: three quarters", 2, -1, 48, 36, {{48, 64}}},
                    ScaleCase{"level 3: full size, multisampled, resolved through the output as ever", 3, -1, 64, 48,
                              {{64, 64}, {64, 64}}},
                    ScaleCase{"full size without multisampling: one copy, as without a scale", 2, 1, 64, 48,
                              {{64, 64}}},
                    ScaleCase{"multisampled and scaled: resolved at its size, then scaled", 3, 0.5f, 32, 24,
                              {{32, 32}, {32, 64}, {64, 64}}},
                    ScaleCase{"a scale of nothing still draws a pixel", 2, 0, 1, 1, {{1, 64}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(NullRenderTest, AResizeOrAnotherLevelMakesTheScaledPictureAfresh) {
    system->setQualityLevel(2);
    camera({0, 0, 0});
    frame();
    const platform::GpuHandle first = system->pictureTarget();
    frame();
    EXPECT_EQ(system->pictureTarget(), first) << "kept while nothing changes";

    // Odd sides, so that rounding shows: 101 x 0.75 = 75.75 gives 76 and 51 x 0.75 = 38.25 gives
    // 38. At level 0 below, 50.5 gives 51 and 25.5 gives 26.
    system->resize(101, 51);
    frame();
    const platform::GpuHandle resized = system->pictureTarget();
    EXPECT_EQ(device->target(first), nullptr) << "the old one is released";
    ASSERT_NE(device->target(resized), nullptr);
    EXPECT_EQ(device->target(resized)->width, 76);
    EXPECT_EQ(device->target(resized)->height, 38);
    system->present(101, 51);
    EXPECT_EQ(device->frame().blits.back().toWidth, 101);

    system->setQualityLevel(0);
    frame();
    EXPECT_EQ(device->target(resized), nullptr);
    EXPECT_EQ(device->target(system->pictureTarget())->width, 51);
    EXPECT_EQ(device->target(system->pictureTarget())->height, 26);

    // Camera rects are fractions of the scaled picture.
    camera({0, 0, 0}, {0, 0, 0}, 3, "Corner")->rect = {0.5f, 0.5f, 0.5f, 0.5f};
    frame();
    const auto& corner = device->frame().passes.back().desc;
    // The picture is 51 x 26 here. The left edge is 0.5 x 51 = 25.5, rounded to 26, and the width
    // is what remains up to 51, which is 25. Rounding the width by itself would give 26 and run
    // one pixel past the picture.
    EXPECT_EQ(corner.x, 26);
    EXPECT_EQ(corner.width, 25);
    EXPECT_EQ(corner.y, 13);
    EXPECT_EQ(corner.height, 13);
}

TEST_F(NullRenderTest, AScreenshotIsThePictureScaledUpToTheWindowWithItsSprites) {
    system->setQualityLevel(0);
    camera({0, 0, 0});
    frame();
    system->sprites().addQuad(spriteStyle(platform::SpriteKind::Quad, Color::white()), {0, 0, 8, 8});
    system->present(kWidth, kHeight);
    // Reading back after the present composes the window's picture once more, this time into a
    // target that can be read: the last copy goes to a target other than 0, and the last sprites
    // go to that same target.
    const std::vector<uint8_t> pixels = system->readPixels();
    EXPECT_EQ(pixels.size(), static_cast<size_t>(kWidth) * kHeight * 4);
    // Composed after the present: the scaled picture copied at the window's size, the sprites over it.
    const auto& blits = device->frame().blits;
    ASSERT_GE(blits.size(), 2u);
    EXPECT_EQ(blits.back().from, system->pictureTarget());
    EXPECT_EQ(blits.back().fromWidth, 32);
    EXPECT_EQ(blits.back().toWidth, kWidth);
    EXPECT_NE(blits.back().to, 0u);
    EXPECT_EQ(device->frame().sprites.back().target, blits.back().to);
    EXPECT_EQ(device->frame().sprites.back().width, kWidth);
}

// On the GPU: the picture fills the window and the sprites keep their own sharp pixels.
TEST_F(GlRenderTest, AHalfSizePictureFillsTheWindowUnderSharpSprites) {
    system->setQualityLevel(0);
    camera({0, 0, 0})->backgroundColor = {0, 0, 0.5f, 1};
    // A box that fills the left half of the view and more.
    box({-2.5f, 0, 5}, material(Color::red()), {5, 10, 0.1f});
    draw();
    system->sprites().addQuad(spriteStyle(platform::SpriteKind::Quad, Color::white()), {45, 20, 1, 1});
    pixels = system->readPixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth) * kHeight * 4);
    EXPECT_TRUE(closeTo(pixel(4, 4), Color::red()));
    EXPECT_TRUE(closeTo(pixel(4, kHeight - 4), Color::red())) << "the bottom rows are filled too";
    EXPECT_TRUE(closeTo(pixel(kWidth - 4, 4), {0, 0, 0.5f, 1}));
    EXPECT_TRUE(closeTo(pixel(kWidth - 4, kHeight - 4), {0, 0, 0.5f, 1})) << "the right column is filled too";
    // A one-pixel sprite is one pixel of the window, not a block of the scaled picture.
    EXPECT_TRUE(closeTo(pixel(45, 20), Color::white()));
    // A pixel of the half-size picture covers 2 x 2 pixels of the window, here 44 to 45 by 20 to
    // 21. A sprite drawn into that picture would colour (44, 20) and (45, 21) as well.
    for (auto [x, y] : {std::pair{44, 20}, {46, 20}, {45, 19}, {45, 21}})
        EXPECT_TRUE(closeTo(pixel(x, y), {0, 0, 0.5f, 1})) << x << ", " << y;
}

}  // namespace
}  // namespace rendertest

// Images: fill amounts, the geometry of each fill method and of sliced sprites, and what
// images put in the draw list.

#include <cmath>
#include <limits>

#include "platform/core/type_registry.h"
#include "platform/ui/image_geometry.h"
#include "ui_test_support.h"

namespace {

using platform::FillMethod;
using platform::LocalVertex;
using platform::Rect;
using platform::Vec2;
using platform::Vec4;
using uitest::near;

// Checks image geometry at two levels: the functions that build triangles are called directly with
// plain rects, and whole images are run through a frame and read back from the draw list. The area
// and bounds helpers reduce a triangle list to numbers that can be compared with the share of the
// rect that should be covered. Geometry is local, with y running up, while texture v and screen y
// run down, so several expected values are flipped. Summing absolute areas ignores winding and
// counts overlaps twice, so an overlap shows up as too much area.
float area(const std::vector<LocalVertex>& tris) {
    float a = 0;
    // Adding 2 to the index, rather than subtracting from the unsigned size, keeps an empty list
    // from wrapping round to a huge count.
    for (size_t k = 0; k + 2 < tris.size(); k += 3) {
        const Vec2 u = tris[k + 1].position - tris[k].position, v = tris[k + 2].position - tris[k].position;
        a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

Rect bounds(const std::vector<LocalVertex>& tris) {
    // Throws on an empty list, so callers check the vertex count first.
    Vec2 lo = tris.at(0).position, hi = lo;
    for (const LocalVertex& v : tris) {
        lo = Vec2::min(lo, v.position);
        hi = Vec2::max(hi, v.position);
    }
    return Rect::fromMinMax(lo, hi);
}

class ImageTest : public uitest::UiTest {};

TEST_F(ImageTest, FillAmountIsClampedToZeroToOneFromCodeAndFromData) {
    platform::Image img;
    img.fillAmount = 1.5f;
    EXPECT_EQ(img.fillAmount, 1.0f);
    img.fillAmount = -0.25f;
    EXPECT_EQ(img.fillAmount, 0.0f);
    // NaN compares false with both limits, so a plain two-sided clamp would let it through. It has
    // to end as 0.
    img.fillAmount = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(img.fillAmount, 0.0f);
    img.fillAmount = 0.4f;
    EXPECT_EQ(img.fillAmount, 0.4f);
    // Scene data and scripts write through the registered field.
    const platform::FieldInfo* f = platform::registry().find("Image")->findField("fillAmount");
    ASSERT_NE(f, nullptr);
    std::string err;
    for (const auto& [given, stored] : {std::pair{2.0f, 1.0f}, {-3.0f, 0.0f}, {0.75f, 0.75f}}) {
        ASSERT_TRUE(f->set(&img, platform::Value(given), err)) << err;
        EXPECT_EQ(f->get(&img).asFloat(), stored) << given;
    }
    // Text that is not a number is refused through the return value instead of being stored as 0.
    EXPECT_FALSE(f->set(&img, platform::Value("full"), err));
}

struct LinearFill {
    FillMethod method;
    int origin;
    float amount;
    // In local space with y up: origin 0 is the left or bottom edge, origin 1 the right or top. A
    // quarter from the right of a 200 wide rect therefore starts at 150.
    Rect covered;
};

TEST_F(ImageTest, HorizontalAndVerticalFillsCoverTheirShareFromTheOrigin) {
    const Rect r{0, 0, 200, 100};
    const LinearFill cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {0, 0, 50, 100}},   {FillMethod::Horizontal, 1, 0.25f, {150, 0, 50, 100}},
        {FillMethod::Vertical, 0, 0.3f, {0, 0, 200, 30}},      {FillMethod::Vertical, 1, 0.3f, {0, 70, 200, 30}},
        {FillMethod::Horizontal, 0, 1, {0, 0, 200, 100}},      {FillMethod::Vertical, 1, 5, {0, 0, 200, 100}},
    };
    for (const LinearFill& c : cases) {
        std::vector<LocalVertex> tris;
        // One case passes an amount of 5 and expects the full rect, so the geometry function
        // limits the amount itself and does not rely on the image's field.
        platform::addFilled(r, {0, 0, 1, 1}, c.method, c.origin, c.amount, true, tris);
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
        ASSERT_EQ(tris.size(), 6u);
        EXPECT_TRUE(near(bounds(tris), c.covered));
        // The texture is cut, not squeezed: every vertex shows the texel at its place.
        for (const LocalVertex& v : tris) EXPECT_TRUE(near(v.uv, {v.position.x / 200, 1 - v.position.y / 100}));
    }
    std::vector<LocalVertex> none;
    // An amount of zero must give no triangles at all, not flat ones without area.
    platform::addFilled(r, {0, 0, 1, 1}, FillMethod::Horizontal, 0, 0, true, none);
    platform::addFilled(r, {0, 0, 1, 1}, FillMethod::Radial360, 0, 0, true, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(ImageTest, RadialFillSweepsFromItsOriginInEitherDirection) {
    const Rect r{-100, -50, 200, 100};  // centred on the pivot, wider than tall
    const Vec2 startDirection[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // bottom, right, top, left
    for (int origin = 0; origin < 4; ++origin)
        for (bool clockwise : {true, false}) {
            SCOPED_TRACE(testing::Message() << "origin " << origin << (clockwise ? " clockwise" : " anticlockwise"));
            // Each eighth of the sweep reaches the next corner or edge midpoint, an eighth of the area.
            for (int eighths = 1; eighths <= 8; ++eighths) {
                std::vector<LocalVertex> tris;
                platform::addFilled(r, {0, 0, 1, 1}, FillMethod::Radial360, origin, eighths / 8.0f, clockwise, tris);
                // In a square, a 45 degree sector from an edge midpoint to a corner is an eighth
                // of the area, and stretching the square to 200x100 keeps that share. Each step
                // therefore adds 2500 of the 20000.
                EXPECT_NEAR(area(tris), 20000.0f * eighths / 8, 0.5f) << eighths << " eighths";
            }
            // The sweep starts on the origin's side and turns the right way: 0.1 of a turn is 36°.
            std::vector<LocalVertex> tris;
            platform::addFilled(r, {0, 0, 1, 1}, FillMethod::Radial360, origin, 0.1f, clockwise, tris);
            ASSERT_FALSE(tris.empty());
            for (size_t k = 0; k < tris.size(); k += 3) EXPECT_TRUE(near(tris[k].position, {0, 0})) << "a fan from the centre";
            const Vec2 first = tris[1].position, last = tris.back().position;
            // The sweep is even in the normalized square, not in the real rect, so the points are
            // divided by the half-sizes before measuring. From the right edge, 36 degrees reaches
            // (1, 0.727), which is (100, 36.3) here and looks like only 20 degrees.
            const Vec2 a{first.x / 100, first.y / 50}, b{last.x / 100, last.y / 50};  // the normalized square
            EXPECT_TRUE(near(a, startDirection[origin]));
            const float turned = platform::Vec2::signedAngle(a, b);
            // The signed angle is positive anticlockwise. Reading the first and last vertices this
            // way also needs the triangles to be listed in sweep order.
            EXPECT_NEAR(turned, clockwise ? -36.0f : 36.0f, 0.01f);
        }
}

TEST_F(ImageTest, SlicedSpritesKeepTheirBordersAndStretchTheMiddle) {
    const Rect r{0, 0, 200, 100};
    const Vec4 border{16, 16, 16, 16};
    // 16 of 64 texels is a quarter, so at natural size the borders take the outer quarters of the
    // texture on each side.
    const Vec4 uvBorder{0.25f, 0.25f, 0.25f, 0.25f};  // a 64x64 sprite
    std::vector<LocalVertex> tris;
    platform::addSliced(r, {0, 0, 1, 1}, border, uvBorder, true, tris);
    // Three columns by three rows of cells, with two triangles each.
    ASSERT_EQ(tris.size(), 9 * 6u);
    EXPECT_NEAR(area(tris), 20000, 0.01f);
    for (const LocalVertex& v : tris) {
        // Corners unscaled: 16 units from each edge maps to the sprite's quarter lines.
        const float expectU = v.position.x <= 16 ? v.position.x / 64 : v.position.x >= 184 ? 1 - (200 - v.position.x) / 64 : -1;
        // The -1 marks positions in the stretched middle, for which no u is checked.
        if (expectU >= 0) {
            EXPECT_NEAR(v.uv.x, expectU, 1e-5f) << v.position.x;
        }
        if (v.position.y == 16) {
            EXPECT_NEAR(v.uv.y, 0.75f, 1e-5f);
        }
        if (v.position.y == 84) {
            EXPECT_NEAR(v.uv.y, 0.25f, 1e-5f);
        }
    }
    std::vector<LocalVertex> hollow;
    platform::addSliced(r, {0, 0, 1, 1}, border, uvBorder, false, hollow);
    EXPECT_EQ(hollow.size(), 8 * 6u);
    // The missing centre cell is 200 - 32 = 168 wide and 100 - 32 = 68 high.
    EXPECT_NEAR(area(hollow), 20000 - 168 * 68, 0.01f);
    // Narrower than its borders: they shrink in proportion and the middle column vanishes.
    std::vector<LocalVertex> narrow;
    platform::addSliced({0, 0, 20, 100}, {0, 0, 1, 1}, border, uvBorder, true, narrow);
    // The side borders need 32 units and have 20, so they are scaled by 20 / 32 to 10 each.
    // Nothing is left between them, which leaves two columns of three cells.
    EXPECT_EQ(narrow.size(), 6 * 6u);
    EXPECT_NEAR(area(narrow), 2000, 0.01f);
}

TEST_F(ImageTest, ImagesDrawTheirSpriteTintedWhereTheirRectIsOnScreen) {
    platform::Canvas* c = canvas();
    platform::Sprite sprite;
    sprite.texture = "textures/pedal.png";
    sprite.uv = {0.5f, 0, 1, 0.5f};
    platform::Image* img = image("Pedal", &c->gameObject(), {200, 100}, {100, 0});
    img->sprite = &sprite;
    img->color = {1, 0.5f, 0.5f, 1};
    img->setTint({0.5f, 1, 1, 0.5f});
    frame();
    const platform::DrawList& list = ui->drawList();
    ASSERT_EQ(list.items.size(), 1u);
    // This refers into the list of the current frame, so the checks after later frames fetch the
    // list again.
    const platform::DrawItem& item = list.items[0];
    EXPECT_EQ(item.kind, platform::DrawKind::Quad);
    EXPECT_EQ(item.texture, "textures/pedal.png");
    // The image's colour is multiplied by the tint channel by channel, alpha included: 1 x 0.5,
    // 0.5 x 1, 0.5 x 1 and 1 x 0.5.
    EXPECT_EQ(item.color, (platform::Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(item.uvRect, sprite.uv);
    EXPECT_TRUE(near(item.bounds, {960, 490, 200, 100}));
    ASSERT_EQ(item.vertexCount, 6u);
    for (const platform::DrawVertex& v : list.verticesOf(item)) {
        EXPECT_TRUE(item.bounds.contains(v.position));
        // The rect's top-left corner shows the sprite's top-left texel.
        if (near(v.position, {960, 490})) {
            EXPECT_TRUE(near(v.uv, {0.5f, 0}));
        }
        if (near(v.position, {1160, 590})) {
            EXPECT_TRUE(near(v.uv, {1, 0.5f}));
        }
    }

    img->type = platform::ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillAmount = 0.5f;
    frame();
    // Half a turn from an edge midpoint passes two corners, so the fan needs at least three
    // triangles, or nine vertices.
    EXPECT_GT(ui->drawList().items.at(0).vertexCount, 6u);
    img->fillAmount = 0;
    frame();
    EXPECT_TRUE(ui->drawList().items.empty()) << "an empty fill draws nothing";

    // The image is disabled before the fill goes back to full, so the empty list that follows is
    // due to the disabling and not to an empty fill.
    img->setEnabled(false);
    img->fillAmount = 1;
    frame();
    EXPECT_TRUE(ui->drawList().items.empty());
}

TEST_F(ImageTest, RawImagesShowANamedTexture) {
    platform::Canvas* c = canvas();
    auto* raw = element("Minimap", &c->gameObject(), {0, 0}, {0, 0}, {300, 300}, {0, 0}, {0, 0})
                    ->addComponent<platform::RawImage>();
    raw->texture = "rt:minimap";
    raw->uvRect = {0, 0, 0.5f, 1};
    frame();
    ASSERT_EQ(ui->drawList().items.size(), 1u);
    EXPECT_EQ(ui->drawList().items[0].texture, "rt:minimap");
    EXPECT_EQ(ui->drawList().items[0].uvRect, raw->uvRect);
    // Anchored to the bottom-left corner, so the top edge on screen is at 1080 - 300 = 780.
    EXPECT_TRUE(near(ui->drawList().items[0].bounds, {0, 780, 300, 300}));
}

}  // namespace

// Checks a screenshot of the window test scene by pixel statistics: what the picture must show
// is worked out from the scene itself (the UI layout of the label, the camera's view of the
// box), loaded headless at the picture's size.
//
//   window_picture_check --image FILE.png --content DIR --scene NAME --data-dir DIR

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/game/options.h"
#include "app/game/session.h"
#include "picture_stats.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

using picture::PixelRect;
using picture::Rgb;

namespace {

struct Arguments {
    std::string image, content, scene, dataDir;
} g_args;

// What the scene says the picture shows.
struct Expected {
    platform::RgbaImage image;
    PixelRect label;  // the label's glyphs
    PixelRect box;    // the box's outline on screen
    std::string error;
};

PixelRect boundsOf(const std::vector<platform::Vec2>& points, int width, int height) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (platform::Vec2 p : points) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {std::clamp(static_cast<int>(std::floor(x0)), 0, width), std::clamp(static_cast<int>(std::floor(y0)), 0, height),
            std::clamp(static_cast<int>(std::ceil(x1)), 0, width), std::clamp(static_cast<int>(std::ceil(y1)), 0, height)};
}

Expected workOut() {
    Expected e;
    if (!platform::loadImage(g_args.image, e.image, &e.error)) return e;
    Options options;
    options.headless = true;
    options.contentDir = g_args.content;
    options.dataDir = g_args.dataDir;
    options.scene = g_args.scene;
    GameSession session(options, nullptr, e.image.width, e.image.height);
    session.loadFirstScene();
    for (int k = 0; k < 3; ++k) session.world().runFrame(1.0 / 60);

    platform::World& world = session.world();
    platform::GameObject* label = world.find("/Hud/Label");
    platform::GameObject* box = world.find("/Box");
    platform::Camera* camera = platform::Camera::main(world);
    if (!label || !box || !camera || !label->getComponent<platform::Text>()) {
        e.error = "the scene has no /Hud/Label text, /Box or main camera";
        return e;
    }
    const platform::Text* text = label->getComponent<platform::Text>();
    std::vector<platform::Vec2> glyphs;
    const platform::DrawList& list = session.ui().drawList();
    for (const platform::DrawItem& item : list.items)
        if (item.kind == platform::DrawKind::Text && !item.outline && item.source.get() == text)
            for (const platform::DrawVertex& v : list.verticesOf(item)) glyphs.push_back(v.position);
    if (glyphs.empty()) {
        e.error = "the label drew no glyphs";
        return e;
    }
    e.label = boundsOf(glyphs, e.image.width, e.image.height);

    // The box's eight corners (a primitive box of `size` centred on its object).
    std::vector<platform::Vec2> corners;
    const float aspect = camera->aspect(e.image.width, e.image.height);
    for (int k = 0; k < 8; ++k) {
        const platform::Vec3 local{k & 1 ? 1.0f : -1.0f, k & 2 ? 1.0f : -1.0f, k & 4 ? 1.0f : -1.0f};
        const platform::Vec3 v = camera->worldToViewportPoint(box->transform().transformPoint(local), aspect);
        corners.push_back({v.x * e.image.width, (1 - v.y) * e.image.height});
    }
    e.box = boundsOf(corners, e.image.width, e.image.height);
    return e;
}

const Expected& expected() {
    static const Expected e = workOut();
    return e;
}

class ScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(expected().error.empty()) << expected().error;
    }
    const platform::RgbaImage& image() const { return expected().image; }
};

std::string describe(const PixelRect& r) {
    std::ostringstream s;
    s << "(" << r.x0 << ", " << r.y0 << ") to (" << r.x1 << ", " << r.y1 << ")";
    return s.str();
}

TEST_F(ScreenshotTest, HasTheWindowsSize) {
    EXPECT_EQ(image().width, 1280);
    EXPECT_EQ(image().height, 720);
}

TEST_F(ScreenshotTest, IsNotBlank) {
    // Sky gradient, lit faces, a shadow and antialiased text make dozens of colours even in
    // 5 bits a channel; a cleared or one-colour picture has a handful.
    EXPECT_GE(picture::distinctColours(image()), 32);
    EXPECT_GE(picture::lumaDeviation(image()), 12.0);
}

TEST_F(ScreenshotTest, TheLabelsColourFillsItsRectangleAndAppearsNowhereElse) {
    const PixelRect label = expected().label;
    ASSERT_GT(label.area(), 20000) << "the label is big: " << describe(label);
    const long inside = picture::countInside(image(), label, picture::isGreen);
    // Letters cover a good part of their box.
    EXPECT_GT(inside, label.area() / 8) << "label at " << describe(label);
    // Antialiased edges may spill a pixel or two past the glyph quads.
    const long outside = picture::countOutside(image(), label.grown(3), picture::isGreen);
    EXPECT_LT(outside, 200) << "text colour outside the label at " << describe(label);
}

TEST_F(ScreenshotTest, TheBoxShowsWhereTheCameraLooks) {
    const PixelRect box = expected().box;
    ASSERT_GT(box.area(), 10000) << "the box is in view: " << describe(box);
    // The camera looks at the box: its outline holds the middle of the picture.
    EXPECT_TRUE(box.contains(image().width / 2, image().height / 2)) << "box at " << describe(box);
    // The middle of its outline is all box; most of the outline is.
    const PixelRect core = box.middle(0.4);
    EXPECT_GE(picture::countInside(image(), core, picture::isMagenta), core.area() * 95 / 100)
        << "box core " << describe(core);
    EXPECT_GE(picture::countInside(image(), box, picture::isMagenta), box.area() * 55 / 100)
        << "box at " << describe(box);
    EXPECT_LT(picture::countOutside(image(), box.grown(3), picture::isMagenta), 200) << "box at " << describe(box);
}

TEST_F(ScreenshotTest, SkyAboveAndGroundBelow) {
    const int w = image().width, h = image().height;
    // Left of the label, so the text does not count.
    const Rgb sky = picture::mean(image(), {0, 0, std::max(1, expected().label.x0 - 4), h / 10});
    const Rgb ground = picture::mean(image(), {0, h * 9 / 10, w, h});
    EXPECT_GT(sky.b, sky.r + 25) << "the sky is blue: " << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_LT(std::abs(ground.b - ground.r), 40) << "the ground is not: " << ground.r << " " << ground.g << " " << ground.b;
    EXPECT_GT(std::abs(sky.b - ground.b) + std::abs(sky.r - ground.r), 40);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string name = argv[k], value = argv[k + 1];
        if (name == "--image") g_args.image = value;
        else if (name == "--content") g_args.content = value;
        else if (name == "--scene") g_args.scene = value;
        else if (name == "--data-dir") g_args.dataDir = value;
        else {
            std::cerr << "window_picture_check: unknown argument " << name << "\n";
            return 2;
        }
    }
    if (g_args.image.empty() || g_args.content.empty() || g_args.scene.empty() || g_args.dataDir.empty()) {
        std::cerr << "usage: window_picture_check --image FILE.png --content DIR --scene NAME --data-dir DIR\n";
        return 2;
    }
    return RUN_ALL_TESTS();
}

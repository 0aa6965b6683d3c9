// Canvas scaling, rect transforms (anchors, pivots, sizes, the Transform's position, scale and
// rotation) and safe areas.

#include "ui_test_support.h"

#include "platform/core/quat.h"
#include "platform/ui/safe_area.h"

namespace {

using platform::Rect;
using platform::Vec2;
using uitest::near;

// Compares the screen rects of elements with values worked out by hand for various screens,
// anchors and transforms. Layout flows downwards: the screen size gives the canvas scale, the
// scale gives the canvas size in units, and each rect is then placed inside its parent's. Layout
// is read straight after a change without running a frame, except for safe areas, which are
// applied during one. Positions in the canvas have y running up and screen rects have it running
// down, so moving up lowers the screen's y.
class LayoutTest : public uitest::UiTest {};

struct ScaleCase {
    Vec2 screen;
    float match;
    float scale;
};

TEST_F(LayoutTest, CanvasScalesFromTheReferenceResolutionByTheMatchFactor) {
    // The two ratios to 1920x1080 are blended as a geometric mean, not an average. At 2340x1080
    // they are 1.21875 and 1, and a match of 0.5 gives the square root of 1.21875, about 1.104. At
    // 1080x1920 they are 0.5625 and 1.7778, which multiply to 1, where an average would give 1.17.
    const ScaleCase cases[] = {
        {{1920, 1080}, 0, 1},          {{1280, 720}, 0, 2.0f / 3},      {{1280, 720}, 1, 2.0f / 3},
        {{2560, 1440}, 0.5f, 4.0f / 3}, {{2340, 1080}, 0, 1.21875f},     {{2340, 1080}, 1, 1},
        {{2340, 1080}, 0.5f, 1.103970f}, {{1080, 1920}, 0, 0.5625f},     {{1080, 1920}, 1, 1.777778f},
        {{1080, 1920}, 0.5f, 1},
    };
    platform::Canvas* c = canvas();
    platform::GameObject* full = element("Full", &c->gameObject(), {0, 0}, {1, 1}, {0, 0});
    platform::GameObject* box = element("Box", &c->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    for (const ScaleCase& k : cases) {
        ui->setScreenSize(k.screen);
        c->matchWidthOrHeight = k.match;
        SCOPED_TRACE(testing::Message() << k.screen.x << "x" << k.screen.y << " match " << k.match);
        EXPECT_NEAR(c->scale(), k.scale, 1e-4);
        // The canvas measures the screen in its own units, so the product of size and scale is the
        // screen again. The looser tolerance allows for expected scales that are rounded.
        EXPECT_TRUE(near(c->size(), k.screen / k.scale, 0.01f));
        EXPECT_TRUE(near(full->getComponent<platform::RectTransform>()->screenRect(), {0, 0, k.screen.x, k.screen.y}, 0.01f));
        // The box keeps its 100 units, so its side in pixels follows the scale: about 66.7 at
        // 1280x720.
        const float side = 100 * k.scale;
        EXPECT_TRUE(near(box->getComponent<platform::RectTransform>()->screenRect(),
                         {(k.screen.x - side) / 2, (k.screen.y - side) / 2, side, side}, 0.01f));
    }
}

TEST_F(LayoutTest, ConstantPixelSizeUsesTheScaleFactor) {
    platform::Canvas* c = canvas();
    c->scaleMode = platform::CanvasScaleMode::ConstantPixelSize;
    c->scaleFactor = 2;
    ui->setScreenSize({1000, 500});
    // The reference resolution plays no part in this mode: 1000x500 pixels at a factor of 2 are
    // 500x250 units.
    EXPECT_FLOAT_EQ(c->scale(), 2);
    EXPECT_TRUE(near(c->size(), {500, 250}));
}

struct RectCase {
    const char* what;
    // The size is added to the span between the anchors. With equal anchors it is the size itself;
    // stretched across the screen, -40 gives 1920 - 40 = 1880 and a margin of 20 on both sides.
    // The position moves the pivot, so (10, 20) from the bottom-left corner puts the top edge at
    // 1080 - 20 - 100 = 960.
    Vec2 anchorMin, anchorMax, pivot, size, position;
    Rect screen;  // at 1920x1080, where canvas units are pixels
};

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceTheRect) {
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {860, 490, 200, 100}},
        {"centred, moved up and right", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {30, 40}, {890, 450, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 20}, {10, 960, 200, 100}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}, {1810, 10, 100, 50}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {20, 10, 1880, 1060}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}, {0, 0, 1920, 80}},
        {"pivot at its bottom-right", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {100, 100}, {0, 0}, {860, 440, 100, 100}},
        {"left half, pivot ignored for size", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, 0, 960, 1080}},
    };
    platform::Canvas* c = canvas();
    for (const RectCase& k : cases) {
        platform::GameObject* o = element(k.what, &c->gameObject(), k.anchorMin, k.anchorMax, k.size, k.position, k.pivot);
        EXPECT_TRUE(near(o->getComponent<platform::RectTransform>()->screenRect(), k.screen)) << k.what;
    }
}

TEST_F(LayoutTest, ChildrenAreLaidOutInTheirParentsRect) {
    platform::Canvas* c = canvas();
    // The bottom-left quarter of the screen, and a 50x50 box in its top-right corner.
    platform::GameObject* quarter = element("Quarter", &c->gameObject(), {0, 0}, {0.5f, 0.5f}, {0, 0});
    platform::GameObject* box = element("Box", quarter, {1, 1}, {1, 1}, {50, 50}, {0, 0}, {1, 1});
    // The quarter covers 0..960 by 540..1080 on screen, so its top-right corner is (960, 540).
    // With its pivot in its own top-right corner, the box extends left and down from there.
    EXPECT_TRUE(near(box->getComponent<platform::RectTransform>()->screenRect(), {910, 540, 50, 50}));
    // Moving the parent carries the child.
    quarter->getComponent<platform::RectTransform>()->setAnchoredPosition({100, 0});
    EXPECT_TRUE(near(box->getComponent<platform::RectTransform>()->screenRect(), {1010, 540, 50, 50}));
}

TEST_F(LayoutTest, TheTransformsPositionScaleAndRotationMoveTheElement) {
    platform::Canvas* c = canvas();
    platform::GameObject* o = element("Panel", &c->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
    auto* rt = o->getComponent<platform::RectTransform>();
    // What a position tween does: it writes the Transform.
    o->transform().setLocalPosition({-100, 50, 7});
    // With both anchors and the canvas pivot at the centre, the anchored position equals the local
    // x and y. The two are views of one position, so a write through either must show in the
    // other.
    EXPECT_TRUE(near(rt->anchoredPosition(), {-100, 50}));
    EXPECT_TRUE(near(rt->screenRect(), {760, 440, 200, 100}));
    rt->setAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(o->transform().localPosition().z, 7) << "z is left alone";

    o->transform().setLocalScale({2, 0.5f, 1});
    // Scaling works about the pivot, here the centre at (960, 540): 200x100 becomes 400x50 and
    // spreads evenly to both sides.
    EXPECT_TRUE(near(rt->screenRect(), {760, 515, 400, 50}));
    EXPECT_TRUE(near(rt->rect().size(), {200, 100})) << "the rect itself is not scaled";

    o->transform().setLocalScale({1, 1, 1});
    o->transform().setLocalRotation(platform::Quat::euler(0, 0, 90));
    // A turned element reports the upright box round its corners, so width and height swap after a
    // quarter turn.
    EXPECT_TRUE(near(rt->screenRect(), {910, 440, 100, 200}, 0.01f));
    // A point above the centre on screen lies to the right in the turned element's own space.
    const Vec2 local = rt->screenToLocal({960, 480});
    // The point is 60 above the centre, and undoing the anticlockwise quarter turn takes (0, 60)
    // to (60, 0).
    EXPECT_TRUE(near(local, {60, 0}, 0.01f)) << local.x << ", " << local.y;
}

TEST_F(LayoutTest, ObjectsOutsideAnEnabledCanvasHaveNoLayout) {
    platform::Canvas* c = canvas();
    platform::GameObject* o = element("Box", &c->gameObject());
    EXPECT_TRUE(o->getComponent<platform::RectTransform>()->layout().valid());
    c->setEnabled(false);
    // Having a canvas above is not enough, since disabling the component takes the layout away
    // although the object stays active. An object with no canvas above it gets the same answer.
    EXPECT_FALSE(o->getComponent<platform::RectTransform>()->layout().valid());
    platform::GameObject* loose = world->createObject("Loose");
    EXPECT_FALSE(loose->addComponent<platform::RectTransform>()->layout().valid());
}

struct SafeCase {
    Vec2 screen;
    float match;
    // In screen pixels from the top-left corner. The match values give scales other than 1, so
    // pixels have to be converted to canvas units: at 1280x720 an inset of 40 pixels is 60 units.
    Rect safe;
};

TEST_F(LayoutTest, SafeAreaFitsItsRectToTheScreensSafeArea) {
    const SafeCase cases[] = {
        {{2340, 1080}, 1, {100, 0, 2140, 1040}},  // a notch on the left, the home bar at the bottom
        {{1280, 720}, 0, {40, 20, 1200, 680}},
        {{1080, 2340}, 0.5f, {0, 120, 1080, 2150}},
        {{1920, 1080}, 0, {0, 0, 1920, 1080}},
    };
    platform::Canvas* c = canvas();
    platform::GameObject* area = element("Safe", &c->gameObject());
    area->addComponent<platform::SafeArea>();
    // Anchored to the top-left of the safe element with its pivot there too, so its own top-left
    // shows whether children follow the adjusted rect.
    platform::GameObject* corner = element("Corner", area, {0, 1}, {0, 1}, {10, 10}, {0, 0}, {0, 1});
    for (const SafeCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.screen.x << "x" << k.screen.y);
        ui->setScreenSize(k.screen);
        ui->setSafeArea(k.safe);
        c->matchWidthOrHeight = k.match;
        frame();
        EXPECT_TRUE(near(area->getComponent<platform::RectTransform>()->screenRect(), k.safe, 0.05f));
        EXPECT_TRUE(near(corner->getComponent<platform::RectTransform>()->screenRect().min(), k.safe.min(), 0.05f));
    }
    ui->resetSafeArea();
    frame();
    EXPECT_TRUE(near(area->getComponent<platform::RectTransform>()->screenRect(), {0, 0, 1920, 1080}, 0.05f));
}

}  // namespace

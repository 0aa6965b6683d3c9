// Which element is under a point: draw order within a canvas, sorting order across canvases,
// raycast targets, hidden elements, masks and rotation.

#include "platform/core/quat.h"
#include "ui_test_support.h"

namespace {

using platform::Vec2;

// Places overlapping elements on a 1920x1080 screen and asks which one a point or a tap reaches.
// Elements are centred on the screen unless given an offset, so (960, 540) is usually the
// contested point. Hit tests are made straight after a change, with no frame in between, so they
// have to answer from the current state of the objects. The draw list is read after a frame, and
// its order and clipping must agree with the hit tests.
class HitTest : public uitest::UiTest {};

TEST_F(HitTest, LaterSiblingsAndChildrenAreOnTop) {
    platform::GameObject* root = &canvas()->gameObject();
    platform::Image* a = image("A", root, {400, 400}, {-100, 0});  // 660..1060
    platform::Image* b = image("B", root, {400, 400}, {100, 0});   // 860..1260
    // The offset counts from the centre of A at 860, not from the screen's, so the child is
    // centred at 760.
    platform::Image* child = image("AChild", &a->gameObject(), {100, 100}, {-100, 0});  // 710..810, inside A only
    struct Case {
        Vec2 at;
        platform::Graphic* hit;
    };
    const Case cases[] = {
        {{700, 540}, a}, {{960, 540}, b}, {{1200, 540}, b}, {{760, 540}, child}, {{300, 540}, nullptr}, {{960, 100}, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(ui->hitTest(c.at), c.hit) << c.at.x << ", " << c.at.y;
    // Moving A after B puts A (and its child) on top.
    a->transform().setSiblingIndex(1);
    EXPECT_EQ(ui->hitTest({960, 540}), a);
}

TEST_F(HitTest, OfOverlappingButtonsOnlyTheTopOneClicks) {
    platform::GameObject* root = &canvas()->gameObject();
    platform::Button* back = button("Back", root, {400, 200}, {-100, 0});
    platform::Button* front = button("Front", root, {400, 200}, {100, 0});
    std::vector<std::string> clicks;
    back->onClick.addListener([&](const platform::Value&) { clicks.push_back("back"); });
    front->onClick.addListener([&](const platform::Value&) { clicks.push_back("front"); });
    // Back covers 660..1060 and Front 860..1260, so x = 960 is in the overlap while 700 and 1200
    // each lie on one button.
    tap(1, {960, 540});   // both cover it
    tap(1, {700, 540});   // only the back one
    tap(1, {1200, 540});  // only the front one
    EXPECT_EQ(clicks, (std::vector<std::string>{"front", "back", "front"}));
}

TEST_F(HitTest, AHigherSortingOrderIsOnTopWhateverCameFirst) {
    platform::Canvas* high = canvas(5, "High");
    platform::Canvas* low = canvas(0, "Low");
    platform::Image* onHigh = image("H", &high->gameObject(), {200, 200});
    platform::Image* onLow = image("L", &low->gameObject(), {600, 600});
    // The high canvas was made first, so creation order alone would put the low one on top. Its
    // image covers 860..1060, which leaves x = 1200 to the larger image below.
    EXPECT_EQ(ui->hitTest({960, 540}), onHigh);
    EXPECT_EQ(ui->hitTest({1200, 540}), onLow);
    high->sortingOrder = -1;
    EXPECT_EQ(ui->hitTest({960, 540}), onLow);
    // Draw order agrees: the low canvas's image now comes last.
    frame();
    ASSERT_EQ(ui->drawList().items.size(), 2u);
    // Items run from back to front, so the canvas with order -1 comes before the one with order 0.
    EXPECT_EQ(ui->drawList().items[0].source.get(), onHigh);
    EXPECT_EQ(ui->drawList().items[1].source.get(), onLow);
    EXPECT_EQ(ui->rootCanvases(), (std::vector<platform::Canvas*>{high, low}));
}

TEST_F(HitTest, AnImageOverAButtonBlocksItUnlessItIsNoRaycastTarget) {
    platform::GameObject* root = &canvas()->gameObject();
    platform::Button* b = button("Buy", root, {300, 100});
    int clicks = 0;
    b->onClick.addListener([&](const platform::Value&) { ++clicks; });
    platform::Image* veil = image("Veil", root, {1920, 1080});
    tap(1, {960, 540});
    // The veil is a later sibling covering the whole screen, and it takes the tap although it has
    // no click handler of its own.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui->hitTest({960, 540}), veil);
    veil->raycastTarget = false;
    tap(1, {960, 540});
    EXPECT_EQ(clicks, 1);
    // With the veil out of the way of pointers, the topmost hit belongs to the button, and the
    // lookup gives the button component instead of a graphic.
    EXPECT_EQ(ui->pressableAt({960, 540}), b);
}

TEST_F(HitTest, HiddenThingsAreNotHit) {
    platform::Canvas* c = canvas();
    platform::Image* img = image("Img", &c->gameObject(), {200, 200});
    const Vec2 at{960, 540};
    ASSERT_EQ(ui->hitTest(at), img);
    img->setEnabled(false);
    EXPECT_EQ(ui->hitTest(at), nullptr);
    // Each switch is turned back on before the next one goes off, so every check depends on a
    // single cause: image component, image object, canvas component, canvas object.
    img->setEnabled(true);
    img->gameObject().setActive(false);
    EXPECT_EQ(ui->hitTest(at), nullptr);
    img->gameObject().setActive(true);
    c->setEnabled(false);
    EXPECT_EQ(ui->hitTest(at), nullptr);
    c->setEnabled(true);
    c->gameObject().setActive(false);
    EXPECT_EQ(ui->hitTest(at), nullptr);
}

TEST_F(HitTest, AMaskClipsWhatIsBelowItForDrawingAndForPointers) {
    platform::GameObject* root = &canvas()->gameObject();
    platform::Image* view = image("View", root, {400, 200});  // 760..1160 x 440..640
    view->gameObject().addComponent<platform::RectMask>();
    platform::Image* row = image("Row", &view->gameObject(), {1000, 100});
    EXPECT_EQ(ui->hitTest({960, 540}), row);
    // The row itself spans 460..1460, so the point is within its rect and it is the mask that
    // rejects it.
    EXPECT_EQ(ui->hitTest({1300, 540}), nullptr) << "outside the mask";
    frame();
    const auto& items = ui->drawList().items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].clipped) << "the mask's own graphic is not clipped";
    EXPECT_TRUE(items[1].clipped);
    // The clip is the mask's screen rect as left, top, width and height, not its overlap with the
    // row, which is just 100 high.
    EXPECT_TRUE(uitest::near(items[1].clip, {760, 440, 400, 200}));
}

TEST_F(HitTest, RotatedElementsAreHitInsideTheirTurnedRect) {
    platform::Image* bar = image("Bar", &canvas()->gameObject(), {400, 40});
    bar->transform().setLocalRotation(platform::Quat::euler(0, 0, 90));
    EXPECT_EQ(ui->hitTest({960, 400}), bar);   // up along the turned bar
    // Unturned, the bar would cover 760..1160 by 520..560. Turned, it covers 940..980 by 340..740.
    EXPECT_EQ(ui->hitTest({1100, 540}), nullptr);  // where it would be unturned
}

}  // namespace

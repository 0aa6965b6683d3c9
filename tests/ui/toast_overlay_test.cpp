// The toast's lifetime and place, and the immediate-mode overlay: drawers asked once a frame,
// labels drawn above everything.

#include "platform/core/safe_call.h"
#include "platform/ui/overlay_gui.h"
#include "platform/ui/toast.h"
#include "tests/support/log_capture.h"
#include "ui_test_support.h"

namespace {

using platform::Rect;
using platform::Vec2;

// Being a component as well as a drawer, it is asked only while it is enabled and its object is
// active, which the last test switches in turn. Each request adds one to calls, so a skipped frame
// leaves the count unchanged.
class FrameTimeLabel : public platform::Component, public platform::OverlayDrawer {
public:
    int calls = 0;
    std::string text = "16.7 ms";
    platform::LabelStyle style{20, platform::Color::green(), platform::TextAnchor::UpperLeft};
    Rect rect{10, 10, 300, 40};
    void onOverlayGui(platform::OverlayGui& gui) override {
        ++calls;
        gui.label(rect, text, style);
    }
};

// A drawer with no object and no world. Constructing it is enough for the overlay to ask it, and
// its label passes no style, so the default one applies.
struct LooseDrawer : platform::OverlayDrawer {
    int calls = 0;
    void onOverlayGui(platform::OverlayGui& gui) override {
        ++calls;
        gui.label({0, 1000, 200, 50}, "loose");
    }
};

// Both corners start from the first vertex and grow outwards, so the item must have at least one
// vertex.
Rect vertexBounds(const platform::DrawList& list, const platform::DrawItem& item) {
    const auto v = list.verticesOf(item);
    Vec2 lo = v[0].position, hi = lo;
    for (const auto& p : v) {
        lo = Vec2::min(lo, p.position);
        hi = Vec2::max(hi, p.position);
    }
    return Rect::fromMinMax(lo, hi);
}

class ToastTest : public uitest::UiTest {};

TEST_F(ToastTest, AToastShowsForTwoSecondsOfUnscaledTime) {
    testsupport::LogCapture lines{testsupport::LogCapture::Keep::Every};
    world->setTimeScale(0);  // paused: the toast still runs out
    platform::Toast::show("Not enough coins");
    EXPECT_EQ(platform::Toast::text(), "Not enough coins");
    // Showing a toast also writes a log line with a "toast: " prefix; the capture is opened before
    // the call so that it holds that line.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "toast: Not enough coins"), lines.end()) << lines.text();
    // One frame short of 2 x 60, so the toast must still be up and drawing.
    frames(119);
    EXPECT_TRUE(platform::Toast::visible());
    EXPECT_FALSE(ui->drawList().items.empty());
    frame();  // the 120th sixtieth ends the two seconds
    EXPECT_FALSE(platform::Toast::visible());
    EXPECT_EQ(platform::Toast::text(), "");
    EXPECT_TRUE(ui->drawList().items.empty());
}

TEST_F(ToastTest, ANewToastReplacesTheOneShowingAndStartsAfresh) {
    platform::Toast::show("Saved");
    frames(90);
    platform::Toast::show("Tank full");
    EXPECT_EQ(platform::Toast::text(), "Tank full");
    // 180 frames after "Saved", whose own 120 would be long over, but only 90 into "Tank full",
    // which has 30 left. The 36 below carry it past its end.
    frames(90);
    EXPECT_EQ(platform::Toast::text(), "Tank full");
    frames(36);
    EXPECT_FALSE(platform::Toast::visible());
}

TEST_F(ToastTest, TheToastDrawsAboveEveryCanvasNearTheBottomCentre) {
    image("Cover", &canvas(100)->gameObject(), {1920, 1080});
    platform::Toast::show("Mission complete");
    frame();
    const auto& items = ui->drawList().items;
    // Draw order: the cover image, then the toast's panel, a quad without a picture, then its
    // text.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].kind, platform::DrawKind::Quad);
    EXPECT_EQ(items[1].source.get(), nullptr);
    EXPECT_EQ(items[2].kind, platform::DrawKind::Text);
    const Rect text = vertexBounds(ui->drawList(), items[2]);
    // Half of the 1920 wide screen. Y grows downwards here, so a top edge beyond 800 of 1080 is
    // near the bottom.
    EXPECT_NEAR(text.center().x, 960, 3);
    EXPECT_GT(text.y, 800);
    EXPECT_TRUE(items[1].bounds.contains(text.min()) && items[1].bounds.contains(text.max())) << "on its panel";
}

class OverlayTest : public uitest::UiTest {};

TEST_F(OverlayTest, DrawersAreAskedOncePerFrameAndTheirLabelsDrawLast) {
    image("Cover", &canvas(100)->gameObject(), {1920, 1080});
    auto* fps = world->createObject("Stats")->addComponent<FrameTimeLabel>();
    frames(3);
    EXPECT_EQ(fps->calls, 3);
    // Three frames made three calls but leave one label, because the list is rebuilt for each
    // frame instead of growing.
    ASSERT_EQ(ui->overlay().labels().size(), 1u) << "this frame's labels only";
    EXPECT_EQ(ui->overlay().labels()[0].text, "16.7 ms");
    const auto& items = ui->drawList().items;
    ASSERT_EQ(items.size(), 2u);
    const platform::DrawItem& label = items.back();
    EXPECT_EQ(label.kind, platform::DrawKind::Text);
    EXPECT_EQ(label.color, platform::Color::green());
    const Rect glyphs = vertexBounds(ui->drawList(), label);
    EXPECT_GE(glyphs.x, 10);
    EXPECT_GE(glyphs.y, 10);
    // The rect starts at y 10 and is 40 high, so upper left text must end by 50.
    EXPECT_LE(glyphs.max().y, 50);
    // Aligned to the lower right of its rect instead.
    fps->style.alignment = platform::TextAnchor::LowerRight;
    frame();
    const Rect moved = vertexBounds(ui->drawList(), ui->drawList().items.back());
    // The right edge of the rect is 10 + 300. The earlier bounds were copied out, so they can
    // still be compared after this frame has redrawn the list.
    EXPECT_NEAR(moved.max().x, 310, 3);
    EXPECT_GT(moved.y, glyphs.y);
}

TEST_F(OverlayTest, OnlyEnabledActiveDrawersOfThisWorldAreAsked) {
    auto* fps = world->createObject("Stats")->addComponent<FrameTimeLabel>();
    LooseDrawer loose;
    fps->setEnabled(false);
    frame();
    EXPECT_EQ(fps->calls, 0);
    // The loose drawer is the control: it shows that the overlay did ask its drawers in the frame
    // that passed over the disabled one.
    EXPECT_EQ(loose.calls, 1);
    fps->setEnabled(true);
    fps->gameObject().setActive(false);
    frame();
    EXPECT_EQ(fps->calls, 0);
    fps->gameObject().setActive(true);
    frame();
    EXPECT_EQ(fps->calls, 1);
    // One label from the reactivated component and one from the loose drawer.
    EXPECT_EQ(ui->overlay().labels().size(), 2u);
}

}  // namespace

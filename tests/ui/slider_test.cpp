// Sliders: dragging sets the value, onValueChanged hands the new value to dynamic bindings and
// listeners, whole numbers, and where the fill and handle go.

#include "platform/ui/slider.h"
#include "ui_test_support.h"

namespace {

using platform::Rect;
using platform::SliderDirection;
using platform::Vec2;
using uitest::near;

// Builds a slider in the middle of the screen and drives it with pointer events. The expected
// numbers rest on a centre of (960, 540), one pixel per canvas unit and y growing downwards: a
// track 400 wide spans x 760 to 1160, and one 400 high spans y 340 to 740.
class SliderTest : public uitest::UiTest {
protected:
    // A track of `size` at the screen's centre with a fill area and a handle area.
    platform::Slider* slider(Vec2 size, SliderDirection direction = SliderDirection::LeftToRight) {
        platform::GameObject* root = &canvas()->gameObject();
        platform::Image* track = image("Volume", root, size);
        auto* s = track->gameObject().addComponent<platform::Slider>();
        s->direction = direction;
        // Anchors from (0, 0) to (1, 1) with no extra size make both areas exactly as large as the
        // track, so a value of 0.3 on a 400 pixel track is 120 pixels of fill.
        platform::GameObject* fillArea = element("Fill Area", &track->gameObject(), {0, 0}, {1, 1}, {0, 0});
        s->fillRect = element("Fill", fillArea, {0, 0}, {1, 1}, {0, 0})->getComponent<platform::RectTransform>();
        platform::GameObject* handleArea = element("Handle Area", &track->gameObject(), {0, 0}, {1, 1}, {0, 0});
        // The handle is 20 units long along the direction of travel and adds nothing across it, so
        // the axis decides which component gets the 20.
        const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
        s->handleRect = element("Handle", handleArea, {0, 0}, {1, 1}, horizontal ? Vec2{20, 0} : Vec2{0, 20})
                            ->getComponent<platform::RectTransform>();
        return s;
    }
};

TEST_F(SliderTest, DraggingSetsTheValueAndTellsBindingsAndListenersTheNewValue) {
    platform::Slider* s = slider({400, 40});  // 760..1160
    s->maxValue = 10;
    auto* probe = world->createObject("Probe")->addComponent<uitest::UiProbe>();
    // The last field makes the binding dynamic: the probe gets the slider's new value, not the
    // empty argument stored here.
    s->onValueChanged.bindings.push_back({probe, "Take", {}, true});
    std::vector<float> heard;
    s->onValueChanged.addListener([&](const platform::Value& v) { heard.push_back(v.asFloat()); });

    // 100 of the track's 400 pixels is a quarter, and a quarter of 10 is 2.5. The next move, to x
    // 1060, gives 300 / 400 * 10 = 7.5; its different y has no influence.
    press(1, {860, 540});
    EXPECT_NEAR(s->value, 2.5f, 1e-4);
    EXPECT_NEAR(probe->lastValue, 2.5f, 1e-4);
    moveTo(1, {1060, 530});
    EXPECT_NEAR(s->value, 7.5f, 1e-4);
    EXPECT_NEAR(probe->lastValue, 7.5f, 1e-4);
    moveTo(1, {1500, 900});  // far past the end, off the slider: the drag still owns the pointer
    moveTo(1, {1600, 900});
    EXPECT_EQ(s->value, 10);
    moveTo(1, {100, 540});
    release(1, {100, 540});
    EXPECT_EQ(s->value, 0);
    // Six pointer events make four changes: the second move past the end leaves the value at 10,
    // and the release repeats the position that already gave 0.
    ASSERT_EQ(heard.size(), 4u) << "no call when the value does not change";
    EXPECT_NEAR(heard[0], 2.5f, 1e-4);
    EXPECT_NEAR(heard[1], 7.5f, 1e-4);
    EXPECT_EQ(heard[2], 10);
    EXPECT_EQ(heard[3], 0);
    EXPECT_EQ(probe->lastValue, 0);
}

TEST_F(SliderTest, WholeNumbersRoundTheValue) {
    platform::Slider* s = slider({400, 40});
    s->maxValue = 4;
    s->wholeNumbers = true;
    // Fractions of a range of 4, rounded to the nearest whole: 0.6 gives 2.4 and so 2, 0.7 gives
    // 2.8 and so 3, 0.1 gives 0.4 and so 0, 0.95 gives 3.8 and so 4.
    const std::pair<float, float> cases[] = {{0.6f, 2}, {0.7f, 3}, {0.1f, 0}, {0.95f, 4}};
    for (const auto& [t, expected] : cases) {
        tap(1, {760 + 400 * t, 540});
        EXPECT_EQ(s->value, expected) << t;
    }
    // Setting the value from code rounds in the same way as a tap.
    s->setValue(2.4f);
    EXPECT_EQ(s->value, 2);
}

TEST_F(SliderTest, FillAndHandleFollowTheValueInEachDirection) {
    struct Case {
        SliderDirection direction;
        Vec2 size;
        Rect fill;       // on screen, at value 0.3
        Vec2 handleCentre;
    };
    // The fill grows from the end where the value is lowest, and the handle's centre sits on its
    // moving edge. From right to left that edge is at 1160 - 120 = 1040; from bottom to top it is
    // at 740 - 120 = 620.
    const Case cases[] = {
        {SliderDirection::LeftToRight, {400, 40}, {760, 520, 120, 40}, {880, 540}},
        {SliderDirection::RightToLeft, {400, 40}, {1040, 520, 120, 40}, {1040, 540}},
        {SliderDirection::BottomToTop, {40, 400}, {940, 620, 40, 120}, {960, 620}},
        {SliderDirection::TopToBottom, {40, 400}, {940, 340, 40, 120}, {960, 460}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        // Removes the previous case's slider, which would otherwise lie in the same part of the
        // screen.
        world->clearScene();
        platform::Slider* s = slider(c.size, c.direction);
        s->setValue(0.3f);
        EXPECT_TRUE(near(s->fillRect->screenRect(), c.fill, 0.01f));
        EXPECT_TRUE(near(s->handleRect->screenCenter(), c.handleCentre, 0.01f));
        // And a press sets the value from that direction.
        const Vec2 at = c.size.x > c.size.y ? Vec2{760 + 400 * 0.8f, 540} : Vec2{960, 340 + 400 * 0.8f};
        // The tap is 0.8 of the way from the left or the top. The two directions that start at the
        // opposite end therefore read 1 - 0.8 = 0.2.
        tap(1, at);
        const bool reversed = c.direction == SliderDirection::RightToLeft || c.direction == SliderDirection::BottomToTop;
        EXPECT_NEAR(s->value, reversed ? 0.2f : 0.8f, 1e-4);
    }
}

TEST_F(SliderTest, AValueWrittenDirectlyIsClampedAtTheNextLayoutWithoutNotifying) {
    platform::Slider* s = slider({400, 40});
    s->minValue = 1;
    s->maxValue = 3;
    int calls = 0;
    s->onValueChanged.addListener([&](const platform::Value&) { ++calls; });
    s->value = 7;  // what scene data or `set Slider.value = 7` does
    frame();
    EXPECT_EQ(s->value, 3);
    // The fill covers the whole track, so the layout used the clamped 3 and not the 7.
    EXPECT_TRUE(near(s->fillRect->screenRect(), {760, 520, 400, 40}));
    s->setValueWithoutNotify(2);
    EXPECT_EQ(s->value, 2);
    EXPECT_EQ(calls, 0);
    // The value is 2 already, so even the notifying setter stays silent.
    s->setValue(2);
    EXPECT_EQ(calls, 0);
    s->setValue(1.5f);
    EXPECT_EQ(calls, 1);
    // Measured from minValue, not from zero: (1.5 - 1) / (3 - 1) = 0.25.
    EXPECT_NEAR(s->normalizedValue(), 0.25f, 1e-5);
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresPointers) {
    platform::Slider* s = slider({400, 40});
    s->interactable = false;
    // On a working slider this press would give 340 / 400 = 0.85, so a value still at 0 means that
    // it was ignored.
    press(1, {1100, 540});
    moveTo(1, {900, 540});
    release(1, {900, 540});
    EXPECT_EQ(s->value, 0);
}

}  // namespace

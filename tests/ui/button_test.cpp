// Buttons: clicks through the pointer routing, bindings and run-time listeners, interactable,
// transition colours, and presses that end elsewhere.

#include "platform/ui/text.h"
#include "ui_test_support.h"

namespace {

using platform::Vec2;
using uitest::UiProbe;

// Every test starts with one Play button in the middle of the screen and a probe that records what
// was called on it. The pointer helpers come from the base class.
class ButtonTest : public uitest::UiTest {
protected:
    // The base has to be set up first, since the canvas and the world used here come from it.
    void SetUp() override {
        UiTest::SetUp();
        root = &canvas()->gameObject();
        play = button("Play", root, {300, 100});  // 810..1110 x 490..590 on screen
        probe = world->createObject("Probe")->addComponent<UiProbe>();
    }
    // Makes a binding as a scene would hold it: a target, the name of an operation and a fixed
    // argument.
    platform::CallbackList::Binding binding(const std::string& op, platform::Value arg = {}) {
        return {probe, op, arg, false};
    }
    platform::Color tint() const { return play->graphic()->tint(); }

    platform::GameObject* root = nullptr;
    platform::Button* play = nullptr;
    UiProbe* probe = nullptr;
    // The middle of Play. The point below it is left of and above the button, so it misses.
    const Vec2 inside{960, 540};
    const Vec2 outside{400, 300};
};

TEST_F(ButtonTest, AClickRunsTheBindingsThenTheListeners) {
    play->onClick.bindings.push_back(binding("Note", "bound "));
    std::vector<std::string> seen;
    // The listener notes what the probe held when it ran. Had it come before the binding, the text
    // would read "free after ''", so this one string proves the order.
    play->onClick.addListener([&](const platform::Value&) { seen.push_back("free after '" + probe->note + "'"); });
    play->onClick.addListener(probe, "Click");
    tap(1, inside);
    EXPECT_EQ(probe->note, "bound ");
    EXPECT_EQ(probe->clicks, 1);
    EXPECT_EQ(seen, std::vector<std::string>{"free after 'bound '"});
}

TEST_F(ButtonTest, ListenersCanBeAddedRemovedAndReplacedAtRunTime) {
    int first = 0, second = 0;
    // A function cannot be compared with another, so the returned token is the handle for removing
    // it. A listener given as target and name is removed by the same pair.
    const int token = play->onClick.addListener([&](const platform::Value&) { ++first; });
    play->onClick.addListener(probe, "Click");
    tap(1, inside);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(probe->clicks, 1);

    play->onClick.removeListener(token);
    play->onClick.removeListener(probe, "Click");
    tap(1, inside);
    // The counts run on from the first tap, so a value that is still 1 means the second tap called
    // neither.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(probe->clicks, 1);

    // Replacing: drop every listener, then add the new one; scene bindings stay.
    play->onClick.bindings.push_back(binding("Note", "b"));
    play->onClick.addListener([&](const platform::Value&) { ++first; });
    // Takes away the listener added just above, so first stays at 1, while the binding is kept and
    // still writes its note.
    play->onClick.removeAllListeners();
    play->onClick.addListener([&](const platform::Value&) { ++second; });
    tap(1, inside);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(probe->note, "b");
}

TEST_F(ButtonTest, ANonInteractableButtonTakesThePressAndDoesNothing) {
    // A shop card that is a button itself, with a Buy button on it.
    platform::Button* card = button("Card", root, {800, 600});
    card->onClick.addListener(probe, "Click");
    // Buy is a child of the card and shares its middle, so one point lies on both. Buy writes a
    // note and the card counts clicks, which shows which of them answered.
    platform::Button* buy = button("Buy", &card->gameObject(), {300, 100});
    buy->onClick.bindings.push_back(binding("Note", "buy"));
    buy->interactable = false;
    // The state and the tint follow interactable when a frame runs, not at the moment it is set.
    frame();
    EXPECT_EQ(buy->state(), platform::Selectable::State::Disabled);
    EXPECT_EQ(buy->graphic()->tint(), buy->disabledColor);
    tap(1, inside);
    EXPECT_EQ(probe->note, "");
    EXPECT_EQ(probe->clicks, 0) << "the press does not pass on to the card around it";
    EXPECT_FALSE(buy->isPressed());
    EXPECT_FALSE(card->isPressed());

    buy->interactable = true;
    frame();
    EXPECT_EQ(buy->graphic()->tint(), buy->normalColor);
    tap(1, inside);
    EXPECT_EQ(probe->note, "buy");
    EXPECT_EQ(probe->clicks, 0);
    // The card covers y 240 to 840 and Buy only 490 to 590, so y 300 meets the card alone.
    tap(1, {960, 300});  // on the card, off the Buy button
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(ButtonTest, ItLooksPressedWhileHeldOverItAndClicksOnReleaseOverIt) {
    play->onClick.addListener(probe, "Click");
    press(1, inside);
    EXPECT_TRUE(play->isPressed());
    EXPECT_EQ(tint(), play->pressedColor);
    moveTo(1, outside);
    EXPECT_EQ(tint(), play->normalColor) << "held, but not over it";
    // Still on Play, but not where the press began: coming back over the button is enough to press
    // and click it.
    moveTo(1, {1000, 560});
    EXPECT_EQ(tint(), play->pressedColor);
    EXPECT_EQ(probe->clicks, 0) << "no click before the release";
    release(1, {1000, 560});
    EXPECT_EQ(probe->clicks, 1);
    // Back to the normal colour and not the highlighted one, though the finger was lifted over the
    // button.
    EXPECT_EQ(tint(), play->normalColor);
    EXPECT_FALSE(play->isPressed());
}

TEST_F(ButtonTest, AReleaseElsewhereCancelsTheClick) {
    play->onClick.addListener(probe, "Click");
    platform::Button* other = button("Other", root, {100, 100}, {-500, 0});
    // Both buttons count on the same probe, so a single zero at the end covers all three gestures.
    other->onClick.addListener(probe, "Click");
    // Down on Play, up outside; down outside, up on Play; down on Play, up on Other.
    press(1, inside);
    release(1, outside);
    press(1, outside);
    release(1, inside);
    press(1, inside);
    release(1, centreOf(&other->gameObject()));
    EXPECT_EQ(probe->clicks, 0);
    EXPECT_FALSE(play->isPressed());
    EXPECT_FALSE(other->isPressed());
}

TEST_F(ButtonTest, APressAndReleaseBetweenTwoFramesStillClicks) {
    play->onClick.addListener(probe, "Click");
    // Sent straight to the input, with no frame between the two events. By the time the frame runs
    // the pointer is up again, so looking only at its current state would miss the click.
    input->pointerEvent(3, inside, true);
    input->pointerEvent(3, inside, false);
    frame();
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(ButtonTest, TwoFingersClickTwoButtonsIndependently) {
    platform::Button* pause = button("Pause", root, {100, 100}, {-600, 300});
    play->onClick.addListener(probe, "Click");
    int pauses = 0;
    pause->onClick.addListener([&](const platform::Value&) { ++pauses; });
    // Asked from the layout, so the test does not depend on which way the canvas y axis runs.
    const Vec2 onPause = centreOf(&pause->gameObject());
    press(1, inside);
    press(2, onPause);
    EXPECT_TRUE(play->isPressed());
    EXPECT_TRUE(pause->isPressed());
    // Lifting the second finger must click Pause alone and leave the first finger's hold on Play
    // as it was.
    release(2, onPause);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(probe->clicks, 0);
    EXPECT_TRUE(play->isPressed());
    release(1, inside);
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(ButtonTest, TheMouseHighlightsTheButtonUnderIt) {
    // A move with no press, made with pointer 0; the touches in the other tests use other numbers.
    input->pointerMove(0, inside);
    frame();
    EXPECT_EQ(play->state(), platform::Selectable::State::Highlighted);
    EXPECT_EQ(tint(), play->highlightedColor);
    input->pointerMove(0, outside);
    frame();
    EXPECT_EQ(tint(), play->normalColor);
}

TEST_F(ButtonTest, MadeNonInteractableWhileHeldItDoesNotClick) {
    play->onClick.addListener(probe, "Click");
    press(1, inside);
    play->interactable = false;
    // Lets the button see the change while it is still held, before the release arrives.
    frame();
    release(1, inside);
    EXPECT_EQ(probe->clicks, 0);
    EXPECT_EQ(tint(), play->disabledColor);
}

TEST_F(ButtonTest, ALabelOnTheButtonPassesItsPressesToTheButton) {
    play->onClick.addListener(probe, "Click");
    // Anchors from 0 to 1 with no extra size stretch the label over the whole button, so it is the
    // label that a press there meets first.
    auto* label = element("Label", &play->gameObject(), {0, 0}, {1, 1}, {0, 0})->addComponent<platform::Text>();
    label->text = "PLAY";
    // The hit test returns the label itself; the press then finds its way up to the button.
    EXPECT_EQ(ui->hitTest(inside), label);
    tap(1, inside);
    EXPECT_EQ(probe->clicks, 1);
    // A target graphic other than its own image takes the tint.
    play->targetGraphic = label;
    press(1, inside);
    EXPECT_EQ(label->tint(), play->pressedColor);
    release(1, inside);
}

TEST_F(ButtonTest, AHiddenButtonGetsNoPresses) {
    play->onClick.addListener(probe, "Click");
    play->gameObject().setActive(false);
    tap(1, inside);
    // Shown again before the component is disabled, so each tap tests one way of being out of play
    // on its own.
    play->gameObject().setActive(true);
    play->setEnabled(false);
    tap(1, inside);
    EXPECT_EQ(probe->clicks, 0);
    play->setEnabled(true);
    // Shows that the listener was in place all along, so the zero above came from the hiding and
    // not from a broken setup.
    tap(1, inside);
    EXPECT_EQ(probe->clicks, 1);
}

}  // namespace

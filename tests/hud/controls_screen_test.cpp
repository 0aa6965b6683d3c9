// The controls screen's lines come from the bindings the controls read, and it fills its texts
// when it opens.

#include <gtest/gtest.h>

#include <algorithm>

#include "hud/controls_screen.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/virtual_input.h"
#include "platform/packages/drive/drive_bindings.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// Checks the help text of the controls screen, first as strings built by static functions, then as
// text components filled when the screen becomes active. The string tests look for exact lines and
// walk the binding tables, so a newly bound key that is missing from the screen fails here. The
// component tests build an inactive screen, wire its fields and then activate it, because
// activation is what fills the texts.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ControlsScreenLines, KeyboardLinesNameEveryBoundKey) {
    const std::string lines = ControlsScreen::keyboardLines();
    EXPECT_TRUE(has(lines, "Steer: Left / Right, A / D\n")) << lines;
    EXPECT_TRUE(has(lines, "Accelerate: Up / W\n")) << lines;
    EXPECT_TRUE(has(lines, "Brake / reverse: Down / S\n")) << lines;
    EXPECT_TRUE(has(lines, "Handbrake: Space\n")) << lines;
    EXPECT_TRUE(has(lines, "Nitro: Left Shift / N\n")) << "two keys, one line\n" << lines;
    EXPECT_TRUE(has(lines, "Pause / back: Escape\n")) << lines;
    EXPECT_TRUE(has(lines, "Fullscreen: F11\n")) << lines;
    EXPECT_TRUE(has(lines, "Screenshot: F12\n")) << lines;
    // Every key of the tables is on the screen.
    for (const platform::DriveKey& k : platform::kDriveKeys)
        EXPECT_TRUE(has(lines, std::string(k.button) + ": ")) << k.button;
    // Each direction of an axis has two key slots, and all four keys must appear by name.
    for (const platform::AxisKeys& a : platform::kKeyboardAxes)
        for (platform::Key key : {a.negative[0], a.negative[1], a.positive[0], a.positive[1]})
            EXPECT_TRUE(has(lines, std::string(platform::keyName(key)))) << platform::keyName(key);
}

TEST(ControlsScreenLines, PadAndTouchLines) {
    const std::string pad = ControlsScreen::gamepadLines();
    EXPECT_TRUE(has(pad, "Accelerate: right trigger")) << pad;
    EXPECT_TRUE(has(pad, "Brake / reverse: left trigger")) << pad;
    EXPECT_TRUE(has(pad, "Handbrake: A\n")) << pad;
    EXPECT_TRUE(has(pad, "Nitro: X\n")) << pad;
    EXPECT_TRUE(has(pad, "Pause / back: B\n")) << pad;
    struct Case {
        int chosen;
        const char* marked;
    };
    for (const Case c : {Case{0, "> Arrows"}, Case{1, "> Wheel"}, Case{2, "> Tilt"}, Case{3, "> Joystick"}}) {
        const std::string touch = ControlsScreen::touchLines(c.chosen);
        EXPECT_TRUE(has(touch, c.marked)) << touch;
        // Counting the marker catches a second marked scheme, which the search for the expected
        // line alone would miss.
        EXPECT_EQ(std::count(touch.begin(), touch.end(), '>'), 1) << touch;
    }
    // A stored choice outside 0 to 3 must still give a usable list, with no scheme marked.
    const std::string none = ControlsScreen::touchLines(7);
    EXPECT_EQ(std::count(none.begin(), none.end(), '>'), 0) << none;
}

class ControlsScreenTest : public testsupport::GameWorldFixture {};

TEST_F(ControlsScreenTest, OpeningFillsTheTextsWithTheStoredSchemeMarked) {
    // Stored before the screen opens, since the touch text takes its marker from this value at
    // that moment. Scheme 1 is the wheel, as in the table of cases above.
    PrefsManager::SetControlls(1);
    platform::GameObject* screen = world->createObject("Controls");
    // Switched off before the component is added, so it cannot open while its text fields are
    // still empty.
    screen->setActive(false);
    auto* controls = screen->addComponent<ControlsScreen>();
    platform::Text* texts[3];
    for (int i = 0; i < 3; ++i) {
        platform::GameObject* o = world->createObject("Text" + std::to_string(i));
        o->transform().setParent(&screen->transform());
        texts[i] = o->addComponent<platform::Text>();
    }
    controls->keyboardText = texts[0];
    controls->gamepadText = texts[1];
    controls->touchText = texts[2];
    EXPECT_EQ(ControlsScreen::showing(), nullptr);
    screen->setActive(true);
    EXPECT_EQ(ControlsScreen::showing(), controls);
    EXPECT_EQ(texts[0]->text, ControlsScreen::keyboardLines());
    EXPECT_EQ(texts[1]->text, ControlsScreen::gamepadLines());
    EXPECT_TRUE(has(texts[2]->text, "> Wheel")) << texts[2]->text;
    // Closing must both deactivate the object and clear showing(), which other code uses to tell
    // whether the screen is up.
    controls->Close();
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(ControlsScreen::showing(), nullptr);
}

TEST_F(ControlsScreenTest, AMissingTextIsNamedAndTheOthersAreStillFilled) {
    testsupport::LogCapture errors;
    platform::GameObject* screen = world->createObject("Controls");
    screen->setActive(false);
    auto* controls = screen->addComponent<ControlsScreen>();
    // Only one of the three fields is set. The screen must fill this one and log an error naming
    // each of the other two, not stop at the first gap.
    controls->keyboardText = screen->addComponent<platform::Text>();
    screen->setActive(true);
    EXPECT_EQ(controls->keyboardText->text, ControlsScreen::keyboardLines());
    EXPECT_TRUE(errors.hasLine({"ControlsScreen on '/Controls'", "gamepadText"})) << errors.text();
    EXPECT_TRUE(errors.hasLine({"ControlsScreen on '/Controls'", "touchText"})) << errors.text();
}

}  // namespace

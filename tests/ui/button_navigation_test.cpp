// Keyboard and pad play of the menus: the arrows move to the nearest button that way, Return
// and A press it, Escape and B press the back button; covered buttons and other navigations'
// buttons are not reached, and a held pad button acts once.

#include "platform/ui/button_navigation.h"

#include "platform/input/input.h"
#include "platform/input/key.h"
#include "tests/ui/ui_test_support.h"

namespace {

using platform::Button;
using platform::ButtonNavigation;
using platform::GamepadButton;
using platform::Key;

class ButtonNavigationTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = &canvas()->gameObject();
        // Play, Garage and Store in a row; Quit under Garage.
        play = counted(button("Play", root, {200, 80}, {-300, 100}));
        garage = counted(button("Garage", root, {200, 80}, {0, 100}));
        store = counted(button("Store", root, {200, 80}, {300, 100}));
        quit = counted(button("Quit", root, {200, 80}, {0, -150}));
        nav = root->addComponent<ButtonNavigation>();
        nav->backButton = quit;
    }
    Button* counted(Button* b) {
        b->onClick.addListener(
            [this, b](const platform::Value&) { clicked.push_back(b->gameObject().name()); });
        return b;
    }
    void key(Key k) {
        input->keyEvent(k, true);
        frame();
        input->keyEvent(k, false);
        frame();
    }
    std::string focusedName() const {
        return nav->focused() ? nav->focused()->gameObject().name() : "";
    }

    platform::GameObject* root = nullptr;
    Button *play = nullptr, *garage = nullptr, *store = nullptr, *quit = nullptr;
    ButtonNavigation* nav = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(ButtonNavigationTest, ArrowsWalkTheButtonsByWhereTheyStand) {
    struct Step {
        Key key;
        const char* focus;
    };
    // The first key focuses the top left button; then each arrow goes the nearest way, and an
    // arrow with nothing that way keeps the focus.
    const Step steps[] = {{Key::Down, "Play"},   {Key::Right, "Garage"}, {Key::Right, "Store"},
                          {Key::Right, "Store"}, {Key::Down, "Quit"},    {Key::Down, "Quit"},
                          {Key::Up, "Garage"},   {Key::Left, "Play"}};
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(focusedName(), s.focus);
    }
    EXPECT_TRUE(nav->showsFocus());
    EXPECT_TRUE(clicked.empty());
    key(Key::Return);
    key(Key::Right);
    key(Key::Space);
    key(Key::Escape);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Play", "Garage", "Quit"}));
}

TEST_F(ButtonNavigationTest, ADialogOverThePanelTakesTheKeys) {
    platform::GameObject* dialog =
        element("Dialog", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {1920, 1080});
    image("Veil", dialog, {1920, 1080});
    Button* yes = counted(button("Yes", dialog, {200, 80}, {-150, 0}));
    counted(button("No", dialog, {200, 80}, {150, 0}));
    // The panel's own navigation reaches only what the veil leaves uncovered.
    key(Key::Up);
    EXPECT_EQ(focusedName(), "Yes");
    key(Key::Down);
    key(Key::Right);
    key(Key::Return);
    EXPECT_EQ(clicked, (std::vector<std::string>{"No"}))
        << "the panel's buttons lie under the veil";
    // A dialog with a navigation of its own has its own back button.
    dialog->addComponent<ButtonNavigation>()->backButton = yes;
    key(Key::Escape);
    EXPECT_EQ(clicked.back(), "Yes");
    dialog->setActive(false);
    key(Key::Right);
    key(Key::Return);
    EXPECT_EQ(clicked.back(), "Play") << "the panel's navigation reads the keys again";
}

TEST_F(ButtonNavigationTest, APadButtonHeldDownActsOnce) {
    input->gamepadButtonEvent(GamepadButton::DpadRight, true);
    frames(5);
    EXPECT_EQ(focusedName(), "Play");
    input->gamepadButtonEvent(GamepadButton::DpadRight, false);
    frame();
    input->gamepadButtonEvent(GamepadButton::DpadRight, true);
    frame();
    EXPECT_EQ(focusedName(), "Garage");
    input->gamepadButtonEvent(GamepadButton::A, true);
    frames(5);
    input->gamepadButtonEvent(GamepadButton::B, true);
    frames(5);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Garage", "Quit"}));
}

TEST_F(ButtonNavigationTest, APointerHidesTheFocusSoReturnPressesNothing) {
    key(Key::Right);
    ASSERT_TRUE(nav->showsFocus());
    ui->buildDrawList();
    const size_t withFrame = ui->drawList().items.size();
    tap(1, {100, 1000});
    EXPECT_FALSE(nav->showsFocus());
    ui->buildDrawList();
    EXPECT_EQ(ui->drawList().items.size(), withFrame - 1)
        << "the focus frame is drawn only while the keys lead";
    key(Key::Return);
    EXPECT_TRUE(clicked.empty());
    garage->interactable = false;
    key(Key::Right);
    key(Key::Right);
    EXPECT_EQ(focusedName(), "Store") << "a button that cannot be pressed is passed over";
}

}  // namespace

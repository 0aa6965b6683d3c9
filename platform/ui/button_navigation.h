#pragma once
// ButtonNavigation: keyboard and gamepad play for the buttons below its object. While it is the
// newest active one in its world, the arrow keys and the pad's d-pad move the focus to the
// nearest button in that direction, Return, Space and the pad's A press the focused button, and
// Escape and the pad's B press `backButton`. Only buttons a pointer could press now count: active,
// interactable, and not covered by another control at their centre (a dialog over a panel
// takes the focus with it). A pointer press hides the focus frame until a key moves it again.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec2.h"

namespace platform {

class Button;
class Input;
class UISystem;

enum class NavigationMove { Left, Right, Up, Down };

class ButtonNavigation : public Component {
public:
    static void describe(TypeBuilder<ButtonNavigation>& t);

    Ref<Button> backButton;     // pressed by Escape / B; null: those keys do nothing here
    Ref<Button> firstSelected;  // the focus when none is set; null: the button nearest the top left

    // The navigation that reads the keys in this world now: the newest enabled, active one.
    static ButtonNavigation* activeIn(const World& world);

    // The focused button, when it can still be pressed.
    Button* focused() const;
    // Shown as a frame while the keys drive the focus.
    bool showsFocus() const { return showFocus_ && focused(); }

    // What the keys do, for a caller that has already read them.
    void move(NavigationMove direction);
    void confirm();
    void back();

    ~ButtonNavigation() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    std::vector<Button*> candidates(const UISystem& ui) const;
    Button* nearest(const std::vector<Button*>& from, Vec2 origin, Vec2 direction) const;
    void readPad(const Input& in, bool& left, bool& right, bool& up, bool& down, bool& ok,
                 bool& cancel);

    Ref<Button> focused_;
    bool showFocus_ = false;
    unsigned padHeld_ = 0;  // the pad buttons held last frame, so a held button acts once
    long long enabledOrder_ = 0;
};

}  // namespace platform

/*
 * Moves a focus among the buttons below an object and presses them from keys or pad. Enabled
 * navigations sit in one list shared by all worlds, and each update first asks activeIn whether it
 * is the one to act. If so, it merges keyboard and pad into six flags and passes them to move,
 * confirm and back. The focus is stored as a reference but tested again at each use, because a
 * button can be covered or disabled between frames.
 */
#include "platform/ui/button_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// Shared by all worlds and only ever raised, so a larger number means enabled later.
long long nextEnableOrder = 0;
// The enabled navigations of every world: activeIn runs every frame, and a search of the whole
// scene each time cost more than the rest of a headless frame.
std::vector<ButtonNavigation*>& enabledNavigations() {
    static std::vector<ButtonNavigation*> list;
    return list;
}

// The hit test at the centre has to return this very button, which is how a control lying on top
// rules it out. The cheaper tests run first and also reject empty rectangles and centres off the
// screen.
bool pressable(const Button& b, const UISystem& ui) {
    if (!b.isActiveAndEnabled() || !b.interactable) return false;
    const RectTransform* rt = b.getComponent<RectTransform>();
    if (!rt) return false;
    const Rect r = rt->screenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    const Vec2 screen = ui.screenSize();
    const Vec2 c = r.center();
    if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) return false;
    return ui.pressableAt(c) == &b;
}

// The button must have a RectTransform. Callers pass only buttons that pressable has accepted, and
// it refuses those without one.
Vec2 centreOf(const Button& b) {
    return b.getComponent<RectTransform>()->screenRect().center();
}

}  // namespace

ButtonNavigation* ButtonNavigation::activeIn(const World& world) {
    ButtonNavigation* best = nullptr;
    for (ButtonNavigation* n : enabledNavigations())
        if (&n->world() == &world && n->isActiveAndEnabled() && (!best || n->enabledOrder_ > best->enabledOrder_))
            best = n;
    return best;
}

// The list holds raw pointers, so an entry left behind would be dereferenced by the next activeIn.
ButtonNavigation::~ButtonNavigation() { std::erase(enabledNavigations(), this); }

// Enabling again takes a fresh number, which makes this the newest navigation once more. Erasing
// before the push keeps it in the list once.
void ButtonNavigation::onEnable() {
    enabledOrder_ = ++nextEnableOrder;
    std::erase(enabledNavigations(), this);
    enabledNavigations().push_back(this);
}

void ButtonNavigation::onDisable() {
    std::erase(enabledNavigations(), this);
    focused_ = nullptr;
    showFocus_ = false;
}

// A covered button gives null here while focused_ still remembers it, so the focus comes back when
// the cover goes, unless move has chosen another meanwhile.
Button* ButtonNavigation::focused() const {
    Button* b = focused_.get();
    if (!b) return nullptr;
    const UISystem* ui = UISystem::of(world());
    return ui && pressable(*b, *ui) ? b : nullptr;
}

std::vector<Button*> ButtonNavigation::candidates(const UISystem& ui) const {
    std::vector<Button*> out;
    for (Button* b : gameObject().getComponentsInChildren<Button>())
        if (pressable(*b, ui)) out.push_back(b);
    return out;
}

// The nearest button whose centre lies within 60 degrees either side of the direction; a button
// off to the side counts as further away than one straight ahead.
Button* ButtonNavigation::nearest(const std::vector<Button*>& from, Vec2 origin,
                                  Vec2 direction) const {
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : from) {
        const Vec2 d = centreOf(*b) - origin;
        const float along = dot(d, direction);
        // Drops buttons behind or level with the origin, and the current button itself, whose
        // distance is 0.
        if (along <= 1) continue;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // 1.732 is about the tangent of 60 degrees: 100 along allows up to 173 across.
        if (across > along * 1.732f) continue;
        // Going right, a button at (100, 0) scores 100 and one at (60, 30) scores 60 + 2 * 30 =
        // 120, so the straight one wins although it is further away. On a tie the earlier in the
        // list stays.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

// With no usable focus, the first press only places one, on firstSelected if it can be pressed;
// later presses move it. A focus merely hidden by a pointer is kept, and the move starts from it.
void ButtonNavigation::move(NavigationMove direction) {
    UISystem* ui = UISystem::of(world());
    if (!ui) return;
    ui->updateLayout();  // grids and scroll views place their buttons there
    const std::vector<Button*> all = candidates(*ui);
    if (all.empty()) return;
    showFocus_ = true;
    Button* current = focused();
    if (!current) {
        Button* first = firstSelected.get();
        if (first && std::find(all.begin(), all.end(), first) != all.end()) {
            focused_ = first;
            return;
        }
        // Reading order: the top row first, then from the left.
        focused_ = *std::min_element(all.begin(), all.end(), [](Button* a, Button* b) {
            const Vec2 ca = centreOf(*a), cb = centreOf(*b);
            // Rounding puts centres at 100.2 and 100.4 in the same row, so that x decides between
            // them rather than a fraction of a pixel.
            return std::lround(ca.y) != std::lround(cb.y) ? ca.y < cb.y : ca.x < cb.x;
        });
        return;
    }
    // Indexed by NavigationMove, so the entries must keep its order: Left, Right, Up, Down.
    static const Vec2 directions[] = {
        {-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // screen y grows downwards
    // With nothing in that direction the focus stays where it is; it does not wrap round.
    if (Button* next = nearest(all, centreOf(*current), directions[static_cast<int>(direction)]))
        focused_ = next;
}

// After a pointer press has hidden the frame, this does nothing until a move shows it again.
void ButtonNavigation::confirm() {
    if (Button* b = focused(); b && showFocus_) b->click();
}

void ButtonNavigation::back() {
    Button* b = backButton.get();
    if (b && b->isActiveAndEnabled() && b->interactable) b->click();
}

// Reports only buttons that went down since the last call. It sets flags and never clears them, so
// what the keyboard already put there survives.
void ButtonNavigation::readPad(const Input& in, bool& left, bool& right, bool& up, bool& down,
                               bool& ok, bool& cancel) {
    const GamepadButton watched[] = {GamepadButton::DpadLeft, GamepadButton::DpadRight,
                                     GamepadButton::DpadUp,   GamepadButton::DpadDown,
                                     GamepadButton::A,        GamepadButton::B};
    bool* outs[] = {&left, &right, &up, &down, &ok, &cancel};
    unsigned held = 0;
    for (size_t k = 0; k < std::size(watched); ++k) {
        const bool now = in.gamepadButton(watched[k]);
        if (now) held |= 1u << k;
        // Bit k stands for watched[k] and outs[k], so both arrays need the same order. A is entry
        // 4, bit 16: it fires when that bit is new, then stays silent until a frame without it
        // clears padHeld_.
        if (now && !(padHeld_ & (1u << k))) *outs[k] = true;
    }
    padHeld_ = held;
}

void ButtonNavigation::update() {
    if (activeIn(world()) != this) {
        padHeld_ = ~0u;  // a button held while another navigation read it does not act here
        return;
    }
    const UISystem* ui = UISystem::of(world());
    if (!ui) return;
    const Input& in = ui->input();
    bool left = in.keyDown(Key::Left), right = in.keyDown(Key::Right), up = in.keyDown(Key::Up),
         down = in.keyDown(Key::Down), ok = in.keyDown(Key::Return) || in.keyDown(Key::Space),
         cancel = in.keyDown(Key::Escape);
    readPad(in, left, right, up, down, ok, cancel);
    // This runs before the moves, so an arrow key in the same frame as a pointer press still ends
    // with the frame shown.
    for (const Pointer& p : in.pointers())
        if (p.pressed) showFocus_ = false;
    // Moves come before confirm, so a direction and Return in one frame press the button just
    // reached.
    if (left) move(NavigationMove::Left);
    if (right) move(NavigationMove::Right);
    if (up) move(NavigationMove::Up);
    if (down) move(NavigationMove::Down);
    if (ok) confirm();
    if (cancel) back();
}

void ButtonNavigation::describe(TypeBuilder<ButtonNavigation>& t) {
    t.field("backButton", &ButtonNavigation::backButton)
        .field("firstSelected", &ButtonNavigation::firstSelected)
        .op("Back", &ButtonNavigation::back);
}

}  // namespace platform

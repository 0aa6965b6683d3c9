#pragma once
// UISystem: the UI's part of the frame. In the input poll it lays out the canvases, routes
// every pointer (the mouse and each touch on its own, so a thumb can steer while another holds
// the throttle) to the element under it, and lets the on-screen controls feed the virtual
// axes and buttons; in the render phase it asks overlay drawers for their labels and builds
// the draw list.
//
// Join it to the world after Input (it reads this frame's pointers) and before the
// VirtualInput (which then sees the on-screen controls in the same frame).
//
// Hit testing: the topmost enabled graphic with raycastTarget whose rect holds the point, over
// the enabled root canvases (a higher sortingOrder is above; within a canvas, what draws later
// is above: later siblings, and children above their parent). RectMask clips both drawing and
// hits.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/vec2.h"
#include "platform/core/world.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/font_library.h"
#include "platform/ui/layout.h"
#include "platform/ui/overlay_gui.h"
#include "platform/ui/rect.h"

namespace platform {

class Input;
class Canvas;
class Graphic;
class Component;
class DrawBuilder;

class UISystem : public FrameSubsystem {
public:
    static constexpr Vec2 kHeadlessScreen{1280, 720};
    // How far (screen pixels) a pointer moves before a press turns into a drag of the list or
    // view around the pressed control.
    static constexpr float kDragThreshold = 10;

    UISystem(World& world, Input& input, Vec2 screenSize = kHeadlessScreen);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // The newest UI system alive; null when there is none.
    static UISystem* currentOrNull();
    // The UI system of a world; null when it has none.
    static UISystem* of(const World& world);
    // A world's screen size: its UI system's, else kHeadlessScreen.
    static Vec2 screenSizeOf(const World& world);

    World& world() const { return world_; }
    Input& input() const { return input_; }
    FontLibrary& fonts() const { return FontLibrary::shared(); }

    // ---- the screen
    Vec2 screenSize() const { return screen_; }
    // The window backend calls this when the window changes size.
    void setScreenSize(Vec2 size);
    // The part of the screen clear of notches and rounded corners, in screen pixels; the whole
    // screen until the platform sets one.
    Rect safeArea() const;
    void setSafeArea(Rect area);
    void resetSafeArea() { safeAreaSet_ = false; }

    // ---- layout and hit testing
    // Runs the layout controllers (safe areas, grids, scroll views, sliders, transitions).
    void updateLayout();
    // Root canvases of this world that draw, bottom first.
    std::vector<Canvas*> rootCanvases() const;
    Graphic* hitTest(Vec2 screenPoint) const;
    // The control a press at this point goes to: from the hit graphic up to its canvas, the
    // innermost component that takes presses (a button, a slider, a hold button...).
    Component* pressableAt(Vec2 screenPoint) const { return targetsAt(screenPoint).press; }
    // The component a pointer's press went to (null when none or not pressed).
    Component* pressTarget(int pointerId) const;
    Component* dragTarget(int pointerId) const;

    // ---- drawing
    // Asks the overlay drawers and builds the draw list (the render phase does this).
    void buildDrawList();
    const DrawList& drawList() const { return drawList_; }
    const OverlayGui& overlay() const { return overlay_; }

    // ---- the toast
    void showToast(const std::string& text, float seconds);
    std::string toastText() const;

    // ---- the on-screen source of the virtual axes and buttons
    // Counted: two controls holding the same button keep it held until both let go.
    void pressVirtualButton(const std::string& name);
    void releaseVirtualButton(const std::string& name);
    // An axis value for this frame; when several controls feed one axis, the one pushing it
    // furthest wins, and an axis nobody feeds any more returns to 0.
    void feedAxis(const std::string& name, float value);

    static void addFeeder(Component* feeder);
    static void removeFeeder(Component* feeder);

    void pollInput() override;
    void render() override;

private:
    struct PointerState {
        Ref<Component> press;
        Ref<Component> drag;
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool dragging = false;
        bool over = true;
    };
    struct Targets {
        Component* press = nullptr;
        Component* drag = nullptr;
    };
    Targets targetsAt(Vec2 screenPoint) const;
    void beginPress(int id, Vec2 position);
    void movePointer(int id, PointerState& s, Vec2 position);
    void endPress(int id, PointerState& s, Vec2 position);
    void cancelPointer(int id, PointerState& s);
    void updateHover();
    void feedControls();
    void drawToast(DrawBuilder& out);
    void drawOverlay(DrawBuilder& out);
    void drawFocus(DrawBuilder& out);

    World& world_;
    Input& input_;
    Vec2 screen_;
    Rect safeArea_;
    bool safeAreaSet_ = false;
    std::map<int, PointerState> pointers_;
    Ref<Component> hovered_;
    DrawList drawList_;
    OverlayGui overlay_;
    std::string toastText_;
    double toastUntil_ = 0;
    std::map<std::string, int, std::less<>> heldButtons_;
    std::map<std::string, float, std::less<>> axes_;
    std::vector<std::string> fedAxes_;  // axes written last frame
};

}  // namespace platform

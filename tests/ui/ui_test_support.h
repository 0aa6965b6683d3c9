#pragma once
// Shared by the UI tests: the world fixture with input, the UI system and the virtual axes and buttons
// (in the game's order), builders for canvases and elements, pointer helpers and a probe
// component that bindings can call.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "tests/support/world_fixture.h"

namespace uitest {

// What bindings call in the tests.
class UiProbe : public platform::Component {
public:
    static void describe(platform::TypeBuilder<UiProbe>& t);

    int clicks = 0;
    float lastValue = -1;
    std::string note;
    void Click() { ++clicks; }
    void Take(float v) { lastValue = v; }
    void Note(std::string text) { note += text; }
};

// Core, UI and probe types, once per test program.
void ensureTypes();

inline bool near(platform::Vec2 a, platform::Vec2 b, float tolerance = 1e-3f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}
inline bool near(const platform::Rect& a, const platform::Rect& b, float tolerance = 1e-3f) {
    return near(a.min(), b.min(), tolerance) && near(a.size(), b.size(), tolerance);
}

class UiTest : public testsupport::WorldFixture {
protected:
    void SetUp() override;

    // A root canvas; by default scaled to match the screen's width from 1920x1080.
    platform::Canvas* canvas(int sortingOrder = 0, const std::string& name = "Canvas");
    // A UI element under `parent` with these anchors, pivot, size and anchored position.
    platform::GameObject* element(const std::string& name, platform::GameObject* parent,
                                  platform::Vec2 anchorMin = {0.5f, 0.5f}, platform::Vec2 anchorMax = {0.5f, 0.5f},
                                  platform::Vec2 size = {100, 100}, platform::Vec2 position = {0, 0},
                                  platform::Vec2 pivot = {0.5f, 0.5f});
    // A centred image element.
    platform::Image* image(const std::string& name, platform::GameObject* parent, platform::Vec2 size,
                           platform::Vec2 position = {0, 0});
    // A centred button with an image.
    platform::Button* button(const std::string& name, platform::GameObject* parent, platform::Vec2 size,
                             platform::Vec2 position = {0, 0});

    // Pointer events take effect at the next frame; these run it.
    void press(int id, platform::Vec2 at) {
        input->pointerEvent(id, at, true);
        frame();
    }
    void moveTo(int id, platform::Vec2 at) {
        input->pointerMove(id, at);
        frame();
    }
    void release(int id, platform::Vec2 at) {
        input->pointerEvent(id, at, false);
        frame();
    }
    void tap(int id, platform::Vec2 at) {
        press(id, at);
        release(id, at);
    }
    static platform::Vec2 centreOf(const platform::GameObject* o) {
        return o->getComponent<platform::RectTransform>()->screenCenter();
    }

    // 1920x1080 unless a test says otherwise: canvas units are then screen pixels.
    platform::Vec2 screen{1920, 1080};
    std::unique_ptr<platform::Input> input;
    std::unique_ptr<platform::UISystem> ui;
    std::unique_ptr<platform::VirtualInput> virtualInput;
};

}  // namespace uitest

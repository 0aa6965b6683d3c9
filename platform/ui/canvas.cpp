/*
 * Works out how many pixels a canvas unit takes and keeps the list of enabled canvases. Scale and
 * size are computed from the screen size at each call, not stored, so they follow a resized window
 * at once. onEnable and onDisable maintain the list that enabledCanvases reads.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {
// Refs, not pointers: a canvas freed without being disabled first (its world torn down) must
// not leave a dangling entry behind.
std::vector<Ref<Canvas>>& canvasList() {
    static std::vector<Ref<Canvas>> list;
    return list;
}
}  // namespace

float Canvas::scaleFor(Vec2 screen, CanvasScaleMode mode, Vec2 reference, float match, float constantFactor) {
    if (mode == CanvasScaleMode::ConstantPixelSize) return constantFactor > 0 ? constantFactor : 1.0f;
    // Written as a negated test so that NaN fails it too; it keeps the divisions and logarithms
    // below valid.
    if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Blending logarithms lets doubling and halving cancel: with width at 2 times the reference,
    // height at 0.5 and match 0.5, the logs 1 and -1 give 0, so the scale is 1, where a plain
    // average would give 1.25.
    return std::exp2(lerp(logWidth, logHeight, clamp01(match)));
}

float Canvas::scale() const {
    return scaleFor(screenSize(), scaleMode, referenceResolution, matchWidthOrHeight, scaleFactor);
}

Vec2 Canvas::size() const { return screenSize() / scale(); }

Vec2 Canvas::screenSize() const { return UISystem::screenSizeOf(world()); }

bool Canvas::isRootCanvas() const { return rootCanvasOf(gameObject()) == this; }

void Canvas::onEnable() {
    auto& list = canvasList();
    // Clears out freed canvases as well as this one's older entry, so a canvas is listed once, at
    // its latest enabling.
    std::erase_if(list, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
    list.push_back(this);
}

void Canvas::onDisable() {
    std::erase_if(canvasList(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

// Covers the canvases of every world; a caller interested in one must filter.
std::vector<Canvas*> Canvas::enabledCanvases() {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& c : canvasList())
        if (Canvas* p = c.get()) out.push_back(p);
    return out;
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("sortingOrder", &Canvas::sortingOrder)
        .field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleFactor", &Canvas::scaleFactor)
        .property<float>("scale", [](const Canvas& c) { return c.scale(); })
        .property<Vec2>("size", [](const Canvas& c) { return c.size(); });
}

}  // namespace platform

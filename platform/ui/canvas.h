#pragma once
// Canvas: the root of a UI tree, drawn as a screen-space overlay above the 3D view. Canvases
// with a higher sortingOrder draw above (and take pointers before) lower ones.
//
// Scaling: with ScaleWithScreenSize the canvas is laid out at a size whose proportions are the
// screen's, scaled from `referenceResolution`: matchWidthOrHeight 0 keeps the reference width,
// 1 the reference height, values between blend the two logarithmically. ConstantPixelSize uses
// `scaleFactor` screen pixels per canvas unit.
//
// A Canvas below another canvas is an ordinary element of the outer one's tree.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec2.h"

namespace platform {

CC_ENUM(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize)

class Canvas : public Component {
public:
    static void describe(TypeBuilder<Canvas>& t);

    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;

    // Screen pixels per canvas unit.
    float scale() const;
    static float scaleFor(Vec2 screen, CanvasScaleMode mode, Vec2 reference, float match, float constantFactor);
    // The canvas's size in canvas units (it always covers the whole screen).
    Vec2 size() const;
    Vec2 screenSize() const;
    bool isRootCanvas() const;

    void onEnable() override;
    void onDisable() override;

    // Enabled canvases of every world, in the order they were enabled.
    static std::vector<Canvas*> enabledCanvases();
};

}  // namespace platform

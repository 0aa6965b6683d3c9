/*
 * Registers the UI module with the type registry: first the sprite asset kind, then enums, then
 * the Sprite object type, and after it the components and the static Toast type. The whole body
 * depends on beginModule("ui"); when that returns false, nothing here is registered. A type that
 * extends another names its base as the second template argument, and each base is registered
 * ahead of the types that name it.
 */
#include "platform/ui/ui_types.h"

#include "platform/core/type_registry.h"
#include "platform/ui/button_navigation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/driving_controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/toast.h"

namespace platform {

void registerUiTypes(TypeRegistry& r) {
    if (!r.beginModule("ui")) return;
    // Takes no registry argument, so it works outside `r`, but it still runs only after the module
    // guard has passed.
    registerSpriteAssetKind();
    r.enumType<CanvasScaleMode>("CanvasScaleMode");
    r.enumType<TextAnchor>("TextAnchor");
    r.enumType<ImageType>("ImageType");
    r.enumType<FillMethod>("FillMethod");
    r.enumType<SliderDirection>("SliderDirection");
    r.enumType<GridCorner>("GridCorner");
    r.enumType<GridAxis>("GridAxis");
    r.enumType<GridConstraint>("GridConstraint");
    r.enumType<TiltSource>("TiltSource");
    r.objectType<Sprite>("Sprite");
    r.component<Canvas>("Canvas");
    r.component<RectTransform>("RectTransform");
    r.component<SafeArea>("SafeArea");
    r.component<RectMask>("RectMask");
    // Comes before Image, RawImage and Text, which name Graphic as their base.
    r.component<Graphic>("Graphic");
    r.component<Image, Graphic>("Image");
    r.component<RawImage, Graphic>("RawImage");
    r.component<Text, Graphic>("Text");
    // Comes before Button, Slider and, further down, HoldButton, which name Selectable as their
    // base.
    r.component<Selectable>("Selectable");
    r.component<Button, Selectable>("Button");
    r.component<Slider, Selectable>("Slider");
    r.component<ScrollRect>("ScrollRect");
    r.component<GridLayoutGroup>("GridLayoutGroup");
    r.staticType<Toast>("Toast");
    r.component<HoldButton, Selectable>("HoldButton");
    r.component<SteeringWheelControl>("SteeringWheelControl");
    r.component<TiltControl>("TiltControl");
    r.component<ButtonNavigation>("ButtonNavigation");
}

}  // namespace platform

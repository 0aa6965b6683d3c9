#include "platform/ui/ui_types.h"

#include "platform/core/type_registry.h"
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

namespace {
void showToast(std::string text) { Toast::show(text); }
}  // namespace

void registerUiTypes(TypeRegistry& r) {
    registerSpriteAssetKind();

    r.enumType<CanvasScaleMode>("CanvasScaleMode", {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                                    {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    r.enumType<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                          {"UpperCenter", TextAnchor::UpperCenter},
                                          {"UpperRight", TextAnchor::UpperRight},
                                          {"MiddleLeft", TextAnchor::MiddleLeft},
                                          {"MiddleCenter", TextAnchor::MiddleCenter},
                                          {"MiddleRight", TextAnchor::MiddleRight},
                                          {"LowerLeft", TextAnchor::LowerLeft},
                                          {"LowerCenter", TextAnchor::LowerCenter},
                                          {"LowerRight", TextAnchor::LowerRight}});
    r.enumType<ImageType>("ImageType",
                          {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    r.enumType<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                          {"Vertical", FillMethod::Vertical},
                                          {"Radial360", FillMethod::Radial360}});
    r.enumType<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                                    {"RightToLeft", SliderDirection::RightToLeft},
                                                    {"BottomToTop", SliderDirection::BottomToTop},
                                                    {"TopToBottom", SliderDirection::TopToBottom}});
    r.enumType<GridCorner>("GridCorner", {{"UpperLeft", GridCorner::UpperLeft},
                                          {"UpperRight", GridCorner::UpperRight},
                                          {"LowerLeft", GridCorner::LowerLeft},
                                          {"LowerRight", GridCorner::LowerRight}});
    r.enumType<GridAxis>("GridAxis", {{"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical}});
    r.enumType<GridConstraint>("GridConstraint", {{"Flexible", GridConstraint::Flexible},
                                                  {"FixedColumnCount", GridConstraint::FixedColumnCount},
                                                  {"FixedRowCount", GridConstraint::FixedRowCount}});
    r.enumType<TiltSource>("TiltSource", {{"Accelerometer", TiltSource::Accelerometer},
                                          {"MousePosition", TiltSource::MousePosition},
                                          {"Keys", TiltSource::Keys}});

    r.objectType<Sprite>("Sprite")
        .field("name", &Sprite::name)
        .field("texture", &Sprite::texture)
        .field("uv", &Sprite::uv)
        .field("size", &Sprite::size)
        .field("border", &Sprite::border);

    r.component<Canvas>("Canvas")
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleFactor", &Canvas::scaleFactor)
        .property<float>("scale", [](const Canvas& c) { return c.scale(); })
        .property<Vec2>("size", [](const Canvas& c) { return c.size(); });

    r.component<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .property<Vec2>(
            "anchoredPosition", [](const RectTransform& t) { return t.anchoredPosition(); },
            [](RectTransform& t, const Vec2& v) { t.setAnchoredPosition(v); })
        .property<Vec4>("rect",
                        [](const RectTransform& t) {
                            const Rect r = t.rect();
                            return Vec4{r.x, r.y, r.width, r.height};
                        })
        .property<Vec4>("screenRect",
                        [](const RectTransform& t) {
                            const Rect r = t.screenRect();
                            return Vec4{r.x, r.y, r.width, r.height};
                        })
        .opFn<Vec2>("SetSize", [](RectTransform& t, Vec2 size) { t.setSize(size); });

    r.component<SafeArea>("SafeArea");
    r.component<RectMask>("RectMask");

    r.component<Graphic>("Graphic").field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    r.component<Image, Graphic>("Image")
        .field("sprite", &Image::sprite)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillCenter", &Image::fillCenter)
        .op("SetNativeSize", &Image::setNativeSize);
    r.component<RawImage, Graphic>("RawImage").field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
    r.component<Text, Graphic>("Text")
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("lineSpacing", &Text::lineSpacing)
        .field("outlineColor", &Text::outlineColor)
        .field("outlineWidth", &Text::outlineWidth)
        .property<float>("preferredWidth", [](const Text& t) { return t.preferredWidth(); })
        .property<float>("preferredHeight", [](const Text& t) { return t.preferredHeight(); })
        .property<int>("lineCount", [](const Text& t) { return static_cast<int>(t.textLayout().lines.size()); });

    r.component<Selectable>("Selectable")
        .field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("highlightedColor", &Selectable::highlightedColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .property<bool>("pressed", [](const Selectable& s) { return s.isPressed(); });
    r.component<Button, Selectable>("Button").field("onClick", &Button::onClick);
    r.component<Slider, Selectable>("Slider")
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value)
        .field("onValueChanged", &Slider::onValueChanged)
        .property<float>(
            "normalizedValue", [](const Slider& s) { return s.normalizedValue(); },
            [](Slider& s, const float& v) { s.setNormalizedValue(v); })
        .op("SetValue", &Slider::setValue);

    r.component<ScrollRect>("ScrollRect")
        .field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("vertical", &ScrollRect::vertical)
        .field("horizontal", &ScrollRect::horizontal)
        .property<float>(
            "verticalNormalizedPosition", [](const ScrollRect& s) { return s.verticalNormalizedPosition(); },
            [](ScrollRect& s, const float& v) { s.setVerticalNormalizedPosition(v); });

    r.component<GridLayoutGroup>("GridLayoutGroup")
        .field("padding", &GridLayoutGroup::padding)
        .field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("startCorner", &GridLayoutGroup::startCorner)
        .field("startAxis", &GridLayoutGroup::startAxis)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount)
        .field("fitHeight", &GridLayoutGroup::fitHeight);

    r.staticType<Toast>("Toast").staticOp("show", &showToast);

    r.component<HoldButton, Selectable>("HoldButton")
        .field("buttonName", &HoldButton::buttonName)
        .property<bool>("held", [](const HoldButton& b) { return b.isHeld(); });
    r.component<SteeringWheelControl>("SteeringWheelControl")
        .field("wheel", &SteeringWheelControl::wheel)
        .field("maxAngle", &SteeringWheelControl::maxAngle)
        .field("returnSpeed", &SteeringWheelControl::returnSpeed)
        .field("axis", &SteeringWheelControl::axis)
        .property<float>("angle", [](const SteeringWheelControl& w) { return w.angle(); })
        .property<float>("steering", [](const SteeringWheelControl& w) { return w.steering(); });
    r.component<TiltControl>("TiltControl")
        .field("source", &TiltControl::source)
        .field("deadZone", &TiltControl::deadZone)
        .field("maxTilt", &TiltControl::maxTilt)
        .field("invert", &TiltControl::invert)
        .field("axis", &TiltControl::axis)
        .property<float>("steering", [](const TiltControl& t) { return t.steering(); });
}

}  // namespace platform

#pragma once
// Graphics: what a UI element draws and what pointers hit. Graphic is the base (colour, ray-
// cast target, the transition tint buttons apply); Image draws a sprite or a plain colour,
// RawImage a texture by name (a render texture, for instance); RectMask clips what is below it.
// A disabled graphic neither draws nor blocks pointers.

#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec4.h"
#include "platform/ui/image_geometry.h"
#include "platform/ui/layout.h"
#include "platform/ui/sprite.h"
#include "platform/core/unit_interval.h"

namespace platform {

class DrawBuilder;

class Graphic : public Component {
public:
    static void describe(TypeBuilder<Graphic>& t);

    Color color = Color::white();
    // Pointers stop at it (and go to the controls around it) when set.
    bool raycastTarget = true;

    // Multiplied into `color` when drawn; selectables set it for their transitions. Not saved.
    Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }
    Color drawColor() const { return color * tint_; }

    ElementLayout layout() const { return layoutOf(gameObject()); }
    // Adds what it draws for this layout.
    virtual void draw(const ElementLayout& layout, DrawBuilder& out) const = 0;

private:
    Color tint_ = Color::white();
};

CC_ENUM(ImageType, Simple, Sliced, Filled)

class Image : public Graphic {
public:
    static void describe(TypeBuilder<Image>& t);

    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    // Used when type is Filled.
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right,
    // 2 top, 3 left.
    int fillOrigin = 0;
    UnitInterval fillAmount = 1.0f;
    bool fillClockwise = true;
    // Sliced: draw the middle cell too.
    bool fillCenter = true;

    // Sizes the rect to the sprite's natural size (when known).
    void setNativeSize();
    void draw(const ElementLayout& layout, DrawBuilder& out) const override;
};

class RawImage : public Graphic {
public:
    static void describe(TypeBuilder<RawImage>& t);

    std::string texture;     // a texture file or a render texture name; empty draws the colour
    Vec4 uvRect{0, 0, 1, 1}; // u0, v0, u1, v1

    void draw(const ElementLayout& layout, DrawBuilder& out) const override;
};

// Clips the drawing of everything below it to its rect (its own graphics are not clipped), and
// pointers outside the rect do not reach them.
class RectMask : public Component {};

}  // namespace platform

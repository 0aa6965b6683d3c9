/*
 * Turns an image's settings into textured, tinted triangles. A draw call fills a DrawItem with the
 * look, builds a triangle list in the element's local space with the image geometry functions,
 * then hands both to the DrawBuilder along with the layout. Drawing changes nothing in the
 * component, so a new field value takes effect at the next draw. The describe functions bind field
 * names to members.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/draw_builder.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Image::setNativeSize() {
    const Sprite* s = sprite.get();
    RectTransform* rt = gameObject().getComponent<RectTransform>();
    // Written as a negated "greater than zero" test so a NaN size is turned away along with zero
    // and negative ones; the rect then keeps its size.
    if (!s || !rt || !(s->size.x > 0 && s->size.y > 0)) return;
    rt->setSize(s->size);
}

void Image::draw(const ElementLayout& layout, DrawBuilder& out) const {
    const Sprite* s = sprite.get();
    DrawItem style;
    style.kind = DrawKind::Quad;
    style.color = drawColor();
    // Without a sprite the item keeps its default texture and uvRect, and the geometry below is
    // still built from that uvRect.
    if (s) {
        style.texture = s->texture;
        style.uvRect = s->uv;
    }
    std::vector<LocalVertex> tris;
    switch (type) {
        case ImageType::Simple: addQuad(layout.rect, style.uvRect, tris); break;
        case ImageType::Sliced:
            // Slicing needs a known sprite size, because the borders are divided by it, and at
            // least some border; otherwise the image falls back to a plain quad.
            if (s && s->size.x > 0 && s->size.y > 0 && (s->border.x + s->border.y + s->border.z + s->border.w) > 0) {
                // Left and right are fractions of the width, bottom and top of the height: a left
                // border of 8 on a sprite 32 wide gives 0.25.
                const Vec4 uvBorder{s->border.x / s->size.x, s->border.y / s->size.y, s->border.z / s->size.x,
                                    s->border.w / s->size.y};
                addSliced(layout.rect, style.uvRect, s->border, uvBorder, fillCenter, tris);
            } else {
                addQuad(layout.rect, style.uvRect, tris);
            }
            break;
        case ImageType::Filled:
            // A fillAmount of 0 adds no triangles, so addLocal then receives an empty list.
            addFilled(layout.rect, style.uvRect, fillMethod, fillOrigin, fillAmount, fillClockwise, tris);
            break;
    }
    out.addLocal(layout, tris, std::move(style));
}

void RawImage::draw(const ElementLayout& layout, DrawBuilder& out) const {
    DrawItem style;
    style.kind = DrawKind::Quad;
    style.color = drawColor();
    style.texture = texture;
    style.uvRect = uvRect;
    std::vector<LocalVertex> tris;
    addQuad(layout.rect, uvRect, tris);
    out.addLocal(layout, tris, std::move(style));
}

void Graphic::describe(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

void Image::describe(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillCenter", &Image::fillCenter)
        .op("SetNativeSize", &Image::setNativeSize);
}

void RawImage::describe(TypeBuilder<RawImage>& t) {
    t.field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
}

}  // namespace platform

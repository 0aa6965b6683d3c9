/*
 * Lays a text out in whole screen pixels and hands the result to the draw builder, keeping the
 * last layout until something it depends on changes. Drawing, the line count and the preferred
 * height share that one cached layout, while the preferred width measures afresh. Both preferred
 * sizes go back to canvas units by dividing by the canvas scale, taken as 1 while the element has
 * no valid layout.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/core/type_builder.h"
#include "platform/ui/draw_builder.h"

namespace platform {

namespace {
int pixelSizeFor(int fontSize, float scale) {
    // Never below 1, so a tiny scale still asks for a real size: 14 at scale 1.5 gives 21, 14 at
    // 0.02 gives 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
}
}  // namespace

int Text::pixelSize() const {
    const ElementLayout l = layout();
    return pixelSizeFor(fontSize, l.valid() ? l.scale : 1.0f);
}

const TextLayout& Text::layoutFor(const ElementLayout& l) const {
    FontLibrary& fonts = FontLibrary::shared();
    const float scale = l.valid() ? l.scale : 1.0f;
    // The key holds each input of the request and the font library's id, so a layout from another
    // library is not reused. The returned reference is to the one cache slot, which a later call
    // with a different key overwrites.
    Key key{text, font, pixelSizeFor(fontSize, scale), l.rect.size() * scale, alignment, wrap, lineSpacing, fonts.id()};
    if (!cached_ || !(key == key_)) {
        TextRequest r;
        r.text = key.text;
        r.font = key.font;
        r.pixelSize = key.pixelSize;
        r.box = key.box;
        r.alignment = alignment;
        r.wrap = wrap;
        r.lineSpacing = lineSpacing;
        cache_ = fonts.layout(r);
        key_ = std::move(key);
        cached_ = true;
    }
    return cache_;
}

const TextLayout& Text::textLayout() const { return layoutFor(layout()); }

float Text::preferredWidth() const {
    const ElementLayout l = layout();
    const float scale = l.valid() ? l.scale : 1.0f;
    TextRequest r;
    r.text = text;
    r.font = font;
    r.pixelSize = pixelSizeFor(fontSize, scale);
    r.lineSpacing = lineSpacing;
    return FontLibrary::shared().layout(r).width / scale;
}

float Text::preferredHeight() const {
    const ElementLayout l = layout();
    return layoutFor(l).height / (l.valid() ? l.scale : 1.0f);
}

void Text::draw(const ElementLayout& l, DrawBuilder& out) const {
    const TextLayout& t = layoutFor(l);
    if (t.glyphs.empty()) return;
    const Rect r = l.rect;
    const float s = l.scale;
    // Layout pixels run from the rect's top-left corner downwards; local space runs up.
    auto toScreen = [&l, r, s](Vec2 p) { return l.localToScreen({r.x + p.x / s, r.y + r.height - p.y / s}); };
    // The outline fades with the text: alpha 0.5 under a draw color of alpha 0.4 gives 0.2.
    out.addText(t, toScreen, drawColor(), Color{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * drawColor().a},
                outlineWidth * s, l.screenBounds());
}

void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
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
}

}  // namespace platform

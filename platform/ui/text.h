#pragma once
// Text: a UI text, measured and laid out with SDL_ttf (see FontLibrary). The font size is in
// canvas units; the text is laid out and rasterized at that size times the canvas scale, in
// whole pixels, so it stays sharp at every screen size. "\n" breaks lines; with `wrap` lines
// also break where they would overflow the rect's width. Best fit is not supported: a text too
// long for its rect overflows it.

#include <string>

#include "platform/core/type_builder_fwd.h"
#include "platform/ui/font_library.h"
#include "platform/ui/graphic.h"

namespace platform {

class Text : public Graphic {
public:
    static void describe(TypeBuilder<Text>& t);

    Text() { color = Color{0.196f, 0.196f, 0.196f, 1.0f}; }

    std::string text;
    std::string font;  // empty: FontLibrary::kDefaultFont
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    Color outlineColor{0, 0, 0, 0.5f};
    float outlineWidth = 0;  // canvas units; 0 draws no outline

    // The size the glyphs are rendered at: fontSize times the canvas scale, rounded.
    int pixelSize() const;
    // The layout for the element's current rect: pixels of the rendered size from the rect's
    // top-left corner, y down.
    const TextLayout& textLayout() const;
    // In canvas units: the widest line without wrapping, and the height at the current width.
    float preferredWidth() const;
    float preferredHeight() const;

    void draw(const ElementLayout& layout, DrawBuilder& out) const override;

private:
    struct Key {
        std::string text, font;
        int pixelSize = 0;
        Vec2 box;
        TextAnchor alignment{};
        bool wrap = false;
        float lineSpacing = 0;
        uint64_t library = 0;
        bool operator==(const Key&) const = default;
    };
    const TextLayout& layoutFor(const ElementLayout& layout) const;
    mutable Key key_;
    mutable bool cached_ = false;
    mutable TextLayout cache_;
};

}  // namespace platform

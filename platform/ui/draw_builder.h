#pragma once
// DrawBuilder: how graphics add themselves to a DrawList (the UI system sets the clip and the
// source of each graphic before asking it to draw).

#include <functional>
#include <vector>

#include "platform/ui/draw_list.h"
#include "platform/ui/font_library.h"
#include "platform/ui/image_geometry.h"
#include "platform/ui/layout.h"

namespace platform {

class DrawBuilder {
public:
    DrawBuilder(DrawList& list, FontLibrary& fonts) : list_(list), fonts_(fonts) {}

    FontLibrary& fonts() { return fonts_; }
    void setClip(bool clipped, Rect clip) {
        clipped_ = clipped;
        clip_ = clip;
    }
    void setSource(Object* source) { source_ = source; }

    // Triangles in an element's local space. `style` gives the kind, colour, texture and uv
    // rect; the builder fills in the vertices, bounds, clip and source.
    void addLocal(const ElementLayout& layout, const std::vector<LocalVertex>& triangles, DrawItem style);
    // Triangles already in screen pixels.
    void addScreen(const std::vector<LocalVertex>& triangles, DrawItem style, Rect bounds);
    // Laid-out text; `toScreen` maps layout pixels to the screen. An outline (width in layout
    // pixels, 0 for none) comes first, as its own items.
    void addText(const TextLayout& text, const std::function<Vec2(Vec2)>& toScreen, Color color, Color outlineColor,
                 float outlineWidth, Rect bounds);

private:
    DrawItem& push(DrawItem style, Rect bounds);
    void glyphQuads(const TextLayout& text, int page, Vec2 offset, const std::function<Vec2(Vec2)>& toScreen);

    DrawList& list_;
    FontLibrary& fonts_;
    bool clipped_ = false;
    Rect clip_;
    Object* source_ = nullptr;
};

}  // namespace platform

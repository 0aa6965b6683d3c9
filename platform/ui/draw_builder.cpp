/*
 * Appends triangles and laid-out text to a DrawList as items that each own one run of the shared
 * vertex array. Each add goes through push, which starts the item at the current end of that array
 * and stamps it with the clip and source set last. The vertices are appended next and the count is
 * written last, so nothing else may append to the list in between.
 */
#include "platform/ui/draw_builder.h"

#include <set>

namespace platform {

// The returned reference lasts only until the next push, which may reallocate the items.
DrawItem& DrawBuilder::push(DrawItem style, Rect bounds) {
    style.firstVertex = static_cast<uint32_t>(list_.vertices.size());
    style.vertexCount = 0;
    style.bounds = bounds;
    style.clipped = clipped_;
    style.clip = clip_;
    style.source = source_;
    list_.items.push_back(std::move(style));
    return list_.items.back();
}

void DrawBuilder::addLocal(const ElementLayout& layout, const std::vector<LocalVertex>& triangles, DrawItem style) {
    // Without triangles no item is added, so the list gets no empty draws.
    if (triangles.empty()) return;
    DrawItem& item = push(std::move(style), layout.screenBounds());
    for (const LocalVertex& v : triangles) list_.vertices.push_back({layout.localToScreen(v.position), v.uv});
    item.vertexCount = static_cast<uint32_t>(triangles.size());
}

void DrawBuilder::addScreen(const std::vector<LocalVertex>& triangles, DrawItem style, Rect bounds) {
    if (triangles.empty()) return;
    DrawItem& item = push(std::move(style), bounds);
    for (const LocalVertex& v : triangles) list_.vertices.push_back({v.position, v.uv});
    item.vertexCount = static_cast<uint32_t>(triangles.size());
}

void DrawBuilder::glyphQuads(const TextLayout& text, int page, Vec2 offset, const std::function<Vec2(Vec2)>& toScreen) {
    for (const PlacedGlyph& g : text.glyphs) {
        if (g.page != page) continue;
        const Vec2 lo = g.box.min() + offset, hi = g.box.max() + offset;
        const DrawVertex tl{toScreen(lo), {g.uv.x, g.uv.y}};
        const DrawVertex tr{toScreen({hi.x, lo.y}), {g.uv.z, g.uv.y}};
        const DrawVertex br{toScreen(hi), {g.uv.z, g.uv.w}};
        const DrawVertex bl{toScreen({lo.x, hi.y}), {g.uv.x, g.uv.w}};
        // Two triangles sharing the tl-br diagonal, six vertices for each glyph.
        list_.vertices.insert(list_.vertices.end(), {tl, bl, br, tl, br, tr});
    }
}

void DrawBuilder::addText(const TextLayout& text, const std::function<Vec2(Vec2)>& toScreen, Color color,
                          Color outlineColor, float outlineWidth, Rect bounds) {
    // An item names a single atlas page, so text with glyphs on pages 0 and 2 becomes two items,
    // or four with an outline.
    std::set<int> pages;
    for (const PlacedGlyph& g : text.glyphs) pages.insert(g.page);
    if (outlineWidth > 0 && outlineColor.a > 0) {
        // Eight offset copies under the text read as an outline at any size.
        const float w = outlineWidth;
        const Vec2 offsets[8] = {{-w, 0}, {w, 0}, {0, -w}, {0, w}, {-w, -w}, {w, -w}, {-w, w}, {w, w}};
        // The outlines of all pages come before any fill; otherwise the outline of a glyph on one
        // page could cover the fill of a neighbour on another.
        for (int page : pages) {
            DrawItem style;
            style.kind = DrawKind::Text;
            style.color = outlineColor;
            style.atlasPage = page;
            style.outline = true;
            const size_t item = list_.items.size();
            push(std::move(style), bounds);
            for (const Vec2& o : offsets) glyphQuads(text, page, o, toScreen);
            // Ten glyphs on this page give 8 * 10 * 6 = 480 vertices.
            list_.items[item].vertexCount = static_cast<uint32_t>(list_.vertices.size()) - list_.items[item].firstVertex;
        }
    }
    for (int page : pages) {
        DrawItem style;
        style.kind = DrawKind::Text;
        style.color = color;
        style.atlasPage = page;
        const size_t item = list_.items.size();
        push(std::move(style), bounds);
        glyphQuads(text, page, {0, 0}, toScreen);
        list_.items[item].vertexCount = static_cast<uint32_t>(list_.vertices.size()) - list_.items[item].firstVertex;
    }
}

}  // namespace platform

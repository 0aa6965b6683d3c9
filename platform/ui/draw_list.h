#pragma once
// DrawList: what the UI asks the renderer to draw this frame, in order (back to front).
//
// Every item is a triangle list in screen pixels (origin at the window's top-left, y down)
// with texture coordinates (origin at the texture's top-left, v down), one colour and an
// optional scissor rectangle. The renderer multiplies the colour (straight alpha) by:
//   - Quad items: the texture named by `texture` (a sprite's texture file or a render texture
//     name), or by plain white when `texture` is empty;
//   - Text items: the coverage of FontLibrary page `atlasPage` (one 8-bit channel), as alpha.
// Fill amounts, sliced borders and text outlines are already resolved to geometry: an outlined
// text is an outline item (outline = true, the outline colour) followed by the text item.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/ref.h"
#include "platform/core/vec2.h"
#include "platform/core/vec4.h"
#include "platform/ui/rect.h"

namespace platform {

struct DrawVertex {
    Vec2 position;  // screen pixels
    Vec2 uv;
};

enum class DrawKind { Quad, Text };

struct DrawItem {
    DrawKind kind = DrawKind::Quad;
    Color color = Color::white();
    std::string texture;   // Quad: "" for a plain colour
    int atlasPage = -1;    // Text: FontLibrary::page(atlasPage)
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;  // a multiple of 3
    Rect bounds;               // screen bounds of the element that made the item
    Vec4 uvRect{0, 0, 1, 1};   // Quad: the part of the texture the element shows (u0, v0, u1, v1)
    bool clipped = false;      // when set, draw only inside `clip` (screen pixels)
    Rect clip;
    bool outline = false;      // Text: the outline pass of the text item that follows
    Ref<Object> source;        // the graphic that made it; null for the toast and overlay labels
};

struct DrawList {
    std::vector<DrawItem> items;
    std::vector<DrawVertex> vertices;

    void clear() {
        items.clear();
        vertices.clear();
    }
    std::span<const DrawVertex> verticesOf(const DrawItem& item) const {
        return {vertices.data() + item.firstVertex, item.vertexCount};
    }
};

}  // namespace platform

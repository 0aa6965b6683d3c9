#pragma once
// SpriteBatch: the 2D layer drawn over every camera's picture (the HUD and menus), in the order
// the items were added (back to front).
//
// Input, one item at a time: a style and a triangle list (three vertices per triangle).
//   - Vertices: `position` in screen pixels (origin at the top-left of the window, y down) and
//     `uv` texture coordinates (origin at the texture's top-left, v down).
//   - SpriteStyle::kind Quad: the colour (straight alpha) times the texture named by `texture`:
//     a render texture's name, or a texture reference (see texture.h: a generator such as
//     "arrow", or a texture file); "" for plain colour.
//   - SpriteStyle::kind Text: the colour, with the coverage of glyph atlas page `atlasPage` as
//     alpha. Pages are 8-bit coverage bitmaps handed over with setAtlasPage(); the batch keeps
//     them across frames and uploads a page again only when its version changes.
//   - `clipped`: draw only inside `clip` (screen pixels, top-left origin).
// BatchVertex has the layout of the UI's DrawVertex (two Vec2s), so a UI draw list's vertices
// can be handed over as they are.
//
// The render system draws the batch when it presents (or reads back) a frame and then empties
// it; fill it again for every frame.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vec2.h"
#include "platform/core/vec4.h"

namespace platform {

class Texture;

struct BatchVertex {
    Vec2 position;
    Vec2 uv;
};

struct SpriteRect {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class SpriteKind { Quad, Text };

struct SpriteStyle {
    SpriteKind kind = SpriteKind::Quad;
    Color color = Color::white();
    std::string texture;
    int atlasPage = -1;
    bool clipped = false;
    SpriteRect clip;
};

struct SpriteItem {
    SpriteStyle style;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

class SpriteBatch {
public:
    SpriteBatch();
    ~SpriteBatch();

    // Adds one item; a vertex count that is not a multiple of 3 drops the leftover vertices.
    void add(const SpriteStyle& style, std::span<const BatchVertex> triangles);
    // A rectangle showing `uv` (u0, v0, u1, v1) of the style's texture.
    void addQuad(const SpriteStyle& style, SpriteRect rect, Vec4 uv = {0, 0, 1, 1});
    void clear();

    const std::vector<SpriteItem>& items() const { return items_; }
    const std::vector<BatchVertex>& vertices() const { return vertices_; }
    bool empty() const { return items_.empty(); }
    // Bumped by every change.
    uint64_t revision() const { return revision_; }

    // A glyph atlas page: width x height coverage bytes, rows top to bottom. The bytes are
    // copied when `version` differs from the page's last one.
    void setAtlasPage(int page, int width, int height, std::span<const uint8_t> coverage, uint32_t version);
    // The page's texture (single-channel), or null when it was never set.
    const Texture* atlasPage(int page) const;

private:
    std::vector<SpriteItem> items_;
    std::vector<BatchVertex> vertices_;
    struct Page {
        std::unique_ptr<Texture> texture;
        uint32_t version = 0;
    };
    std::vector<Page> pages_;
    uint64_t revision_ = 0;
};

}  // namespace platform

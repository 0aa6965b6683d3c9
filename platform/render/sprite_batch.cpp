/*
 * Collects the 2D layer as one shared vertex array plus a list of items, each holding its style
 * and the vertex range it draws. Glyph atlas pages live apart from the items, so clear() empties
 * the drawing but keeps the textures. Each actual change bumps the revision.
 */
#include "platform/render/sprite_batch.h"

#include "platform/render/texture.h"

namespace platform {

SpriteBatch::SpriteBatch() = default;
SpriteBatch::~SpriteBatch() = default;

void SpriteBatch::add(const SpriteStyle& style, std::span<const BatchVertex> triangles) {
    // Integer division rounds down to whole triangles: 7 vertices give 6.
    const size_t count = triangles.size() / 3 * 3;
    if (count == 0) return;
    // The first vertex is the array's size before the insert below, so this has to come first.
    SpriteItem item{style, static_cast<uint32_t>(vertices_.size()), static_cast<uint32_t>(count)};
    vertices_.insert(vertices_.end(), triangles.begin(), triangles.begin() + static_cast<long>(count));
    items_.push_back(std::move(item));
    ++revision_;
}

void SpriteBatch::addQuad(const SpriteStyle& style, SpriteRect r, Vec4 uv) {
    const Vec2 p0{r.x, r.y}, p1{r.x + r.width, r.y}, p2{r.x + r.width, r.y + r.height}, p3{r.x, r.y + r.height};
    const Vec2 t0{uv.x, uv.y}, t1{uv.z, uv.y}, t2{uv.z, uv.w}, t3{uv.x, uv.w};
    const BatchVertex v[6] = {{p0, t0}, {p1, t1}, {p2, t2}, {p0, t0}, {p2, t2}, {p3, t3}};
    add(style, v);
}

void SpriteBatch::clear() {
    // Clearing an empty batch is no change, so the revision stays.
    if (items_.empty() && vertices_.empty()) return;
    items_.clear();
    vertices_.clear();
    ++revision_;
}

void SpriteBatch::setAtlasPage(int page, int width, int height, std::span<const uint8_t> coverage, uint32_t version) {
    if (page < 0 || width <= 0 || height <= 0) return;
    // Setting page 2 first leaves pages 0 and 1 without a texture; atlasPage() returns null for
    // them.
    if (page >= static_cast<int>(pages_.size())) pages_.resize(page + 1);
    Page& p = pages_[page];
    if (p.texture && p.version == version && p.texture->width() == width && p.texture->height() == height) return;
    if (!p.texture) {
        p.texture = std::make_unique<Texture>();
        p.texture->name = "glyph page " + std::to_string(page);
        p.texture->repeat = false;
    }
    std::vector<uint8_t> bytes(coverage.begin(), coverage.end());
    p.texture->setPixels(width, height, TextureFormat::R8, std::move(bytes), false);
    p.version = version;
    ++revision_;
}

const Texture* SpriteBatch::atlasPage(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size()) ? pages_[page].texture.get() : nullptr;
}

}  // namespace platform

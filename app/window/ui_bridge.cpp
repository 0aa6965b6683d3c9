/*
 * Copies changed glyph pages into the batch, then adds the draw list's items one by one, so text
 * finds its page up to date. The page versions remembered between frames belong to one batch and
 * are dropped when another is passed.
 */
#include "app/window/ui_bridge.h"

#include <cstddef>
#include <span>
#include <string>

#include "platform/render/sprite_batch.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/font_library.h"

using namespace platform;

// The UI's vertices go over as they are.
static_assert(sizeof(DrawVertex) == sizeof(BatchVertex) && offsetof(DrawVertex, uv) == offsetof(BatchVertex, uv));

void UiBridge::syncPages(const FontLibrary& fonts, SpriteBatch& batch) {
    if (&batch != batch_) {
        // Another renderer (or the first): it holds none of the pages yet.
        batch_ = &batch;
        // Once emptied, the list is refilled with -1 below, so that each page is copied again.
        pageVersions_.clear();
    }
    const int count = fonts.pageCount();
    if (static_cast<int>(pageVersions_.size()) < count) pageVersions_.resize(count, -1);
    for (int k = 0; k < count; ++k) {
        const AtlasPage& page = fonts.page(k);
        if (pageVersions_[k] == static_cast<int64_t>(page.version)) continue;
        batch.setAtlasPage(k, page.width, page.height, page.coverage, page.version);
        pageVersions_[k] = page.version;
        ++pageUploads_;
    }
}

void UiBridge::submit(const DrawList& list, const FontLibrary& fonts, SpriteBatch& batch) {
    syncPages(fonts, batch);
    SpriteStyle style;
    for (const DrawItem& item : list.items) {
        // Skips empty items and those reaching past the vertex array, which the pointer arithmetic
        // below relies on.
        if (item.vertexCount == 0 || item.firstVertex + static_cast<size_t>(item.vertexCount) > list.vertices.size())
            continue;
        style.kind = item.kind == DrawKind::Text ? SpriteKind::Text : SpriteKind::Quad;
        style.color = item.color;
        style.texture = item.kind == DrawKind::Quad ? item.texture : std::string();
        style.atlasPage = item.kind == DrawKind::Text ? item.atlasPage : -1;
        style.clipped = item.clipped;
        style.clip = {item.clip.x, item.clip.y, item.clip.width, item.clip.height};
        const DrawVertex* first = list.vertices.data() + item.firstVertex;
        // The vertices are reinterpreted in place, not converted; this rests on the layout check
        // at the top of the file.
        batch.add(style, std::span<const BatchVertex>(reinterpret_cast<const BatchVertex*>(first), item.vertexCount));
    }
}

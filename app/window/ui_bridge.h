#pragma once
// UiBridge: hands the UI's draw list to the renderer's sprite batch each frame, in the list's
// order, and keeps the batch's glyph atlas pages in step with the font library's (a page is
// copied again only when its version changed).

#include <cstdint>
#include <vector>

namespace platform {
struct DrawList;
class FontLibrary;
class SpriteBatch;
}

class UiBridge {
public:
    // Adds every item of `list` to `batch` (which the renderer empties when it presents).
    void submit(const platform::DrawList& list, const platform::FontLibrary& fonts, platform::SpriteBatch& batch);

    // Pages copied into a batch so far (for tests and the frame statistics).
    int pageUploads() const { return pageUploads_; }

private:
    void syncPages(const platform::FontLibrary& fonts, platform::SpriteBatch& batch);

    const platform::SpriteBatch* batch_ = nullptr;
    // The version of each page the batch holds; a page the batch never got has none.
    std::vector<int64_t> pageVersions_;
    int pageUploads_ = 0;
};

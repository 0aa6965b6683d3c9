/*
 * Opens fonts through SDL_ttf, measures and wraps text with them, and packs glyph bitmaps into
 * one-channel atlas pages. A layout request finds its face, cached by name and size, breaks the
 * text into lines by measured width, and then places the glyphs. Glyph metrics are fetched when a
 * code point is first measured, its bitmap only when it is first laid out. Metrics belong to a
 * face, while the pages are shared by all faces of the library.
 */
#include "platform/ui/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>

#include "platform/core/log.h"

namespace platform {

namespace {

constexpr int kPageSize = 512;
// Applied both when a face is opened and in layout, so the size a layout reports is the size it
// was made with.
constexpr int kMaxPixelSize = 1000;
// Atomic, so libraries made on different threads still get different ids.
std::atomic<uint64_t> g_nextLibraryId{1};

// Writes one to four bytes, six bits in each continuation byte: U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Halves go up for negative values as well (-2.5 gives -2), so offsets on either side of zero
// round the same way.
float roundf(float v) { return std::floor(v + 0.5f); }

}  // namespace

// Filled in two steps: glyph() sets the code point and metrics, rasterize() the rest. Once
// rasterized, a page still at -1 means there is nothing to draw, be it a space or a bitmap that
// could not be made.
struct FontLibrary::Glyph {
    uint32_t drawn = 0;  // the code point actually drawn (a stand-in for missing ones)
    int minx = 0, maxx = 0, advance = 0;
    bool rasterized = false;
    int page = -1;  // -1: no ink (a space)
    int ax = 0, ay = 0, w = 0, h = 0;  // bitmap in the page
    int ox = 0, oy = 0;                // bitmap's top-left from (pen, line top)
};

// One font at one pixel size with the glyphs met so far. It owns the TTF_Font and closes it.
struct FontLibrary::Face {
    TTF_Font* font = nullptr;
    std::string name;
    int pixelSize = 0;
    FontMetrics metrics;
    std::unordered_map<uint32_t, Glyph> glyphs;
    ~Face() {
        if (font) TTF_CloseFont(font);
    }
};

// Pixels relative to the pen's start. `left` goes below zero when a glyph reaches back over the
// start, and the width is right - left.
struct FontLibrary::Extent {
    int left = 0;   // <= 0
    int right = 0;
    int pen = 0;
};

FontLibrary& FontLibrary::shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : id_(g_nextLibraryId++) {
    // SDL_ttf counts its starts, so each library pairs its own TTF_Init with a TTF_Quit. After a
    // failure face() returns null and texts measure zero.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log::error(std::string("fonts: SDL_ttf did not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    faces_.clear();  // fonts close before the library they came from
    if (ttfReady_) TTF_Quit();
}

void FontLibrary::addSearchDirectory(std::filesystem::path directory) {
    // The directory added last is searched first, so it can override fonts of the same name in
    // earlier ones.
    directories_.insert(directories_.begin(), std::move(directory));
}

// Gives an empty path when nothing matches. An absolute path is checked alone; other names go
// through the added directories and then the system one. The error_code overloads make an
// unreadable place count as no match instead of throwing.
std::filesystem::path FontLibrary::fontFile(std::string_view name) const {
    if (name.empty()) name = kDefaultFont;
    std::filesystem::path file(name);
    if (!file.has_extension()) file += ".ttf";
    std::error_code ec;
    if (file.is_absolute()) return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
    for (const auto& dir : directories_)
        if (std::filesystem::is_regular_file(dir / file, ec)) return dir / file;
    const std::filesystem::path system = std::filesystem::path(kSystemFontDirectory) / file;
    if (std::filesystem::is_regular_file(system, ec)) return system;
    return {};
}

// Null only if SDL_ttf did not start or the default font is missing. Any other unknown name gets
// the default font's face, cached under the default's own key.
FontLibrary::Face* FontLibrary::face(std::string_view font, int pixelSize) {
    if (!ttfReady_) return nullptr;
    if (font.empty()) font = kDefaultFont;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    std::string key = std::string(font) + "@" + std::to_string(pixelSize);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
    // Failed names are remembered without their size, so each is logged once and never searched
    // for again. Directories therefore have to be added before the fonts in them are first asked
    // for.
    if (reportedMissing_.count(std::string(font))) return font == kDefaultFont ? nullptr : face(kDefaultFont, pixelSize);

    const std::filesystem::path file = fontFile(font);
    TTF_Font* opened = file.empty() ? nullptr : TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!opened) {
        reportedMissing_.insert(std::string(font));
        if (font == kDefaultFont) {
            log::error("fonts: the default font " + std::string(kDefaultFont) + " is missing; texts measure zero");
            return nullptr;
        }
        log::error("fonts: no font '" + std::string(font) + "'; " + kDefaultFont + " stands in");
        // Recurses once at most, because a failing default font returns above.
        return face(kDefaultFont, pixelSize);
    }
    auto f = std::make_unique<Face>();
    f->font = opened;
    f->name = std::string(font);
    f->pixelSize = pixelSize;
    f->metrics = {TTF_FontAscent(opened), TTF_FontDescent(opened), TTF_FontHeight(opened), TTF_FontLineSkip(opened)};
    // The map holds the face by pointer, so this address stays good as more faces are added.
    Face* raw = f.get();
    faces_.emplace(std::move(key), std::move(f));
    return raw;
}

const FontLibrary::Glyph& FontLibrary::glyph(Face& face, uint32_t codepoint) {
    auto it = face.glyphs.find(codepoint);
    if (it != face.glyphs.end()) return it->second;
    // Cached under the requested code point, even when U+FFFD or, failing that, a question mark is
    // drawn for it, so the font is asked once per character.
    Glyph g;
    g.drawn = codepoint;
    if (!TTF_GlyphIsProvided32(face.font, codepoint))
        g.drawn = TTF_GlyphIsProvided32(face.font, 0xFFFD) ? 0xFFFD : '?';
    int miny = 0, maxy = 0;
    if (TTF_GlyphMetrics32(face.font, g.drawn, &g.minx, &g.maxx, &miny, &maxy, &g.advance) != 0)
        g.minx = g.maxx = g.advance = 0;
    return face.glyphs.emplace(codepoint, g).first->second;
}

// Packs in shelves: glyphs go left to right, and a full row starts a new one below its tallest
// glyph. On a fresh page a 20 by 30 glyph lands at (1, 1) and leaves shelfX 21 and shelfHeight 31,
// so the next starts at x = 22. Only the newest page is tried; space left on older ones is not
// used again.
void FontLibrary::placeInAtlas(Face& face, int w, int h, int& page, int& x, int& y) {
    auto fits = [&](PageSlot& s) {
        // The test itself moves the slot to its next shelf when the row is full, so the placement
        // below must use the position it leaves behind.
        if (s.shelfX + w + 1 > s.page->width) {
            s.shelfY += s.shelfHeight;
            s.shelfX = 0;
            s.shelfHeight = 0;
        }
        return s.shelfY + h + 1 <= s.page->height && s.shelfX + w + 1 <= s.page->width;
    };
    // Every face fills the newest page: a page per face left most of each one empty, and every
    // page is held three times over (here, the sprite batch's texture, the driver's copy).
    if (pages_.empty() || !fits(pages_.back())) {
        // Doubles until the glyph fits with its border: one 600 pixels wide needs 602 and gets a
        // page of 1024.
        int size = kPageSize;
        while (size < std::max(w, h) + 2) size *= 2;
        PageSlot slot;
        slot.page = std::make_unique<AtlasPage>();
        slot.page->width = slot.page->height = size;
        slot.page->coverage.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
        pages_.push_back(std::move(slot));
    }
    page = static_cast<int>(pages_.size()) - 1;
    PageSlot& s = pages_[static_cast<size_t>(page)];
    // One empty pixel around every glyph keeps bilinear sampling from bleeding neighbours in.
    x = s.shelfX + 1;
    y = s.shelfY + 1;
    s.shelfX += w + 1;
    s.shelfHeight = std::max(s.shelfHeight, h + 1);
}

void FontLibrary::rasterize(Face& face, Glyph& g) {
    // Set before anything can fail, so a glyph that does not render is not tried again at every
    // layout.
    g.rasterized = true;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face.font, g.drawn, SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    SDL_Surface* s = rendered;
    // The alpha reader below takes the top byte of 32-bit pixels, which holds alpha only in this
    // format.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!s) return;
    }
    SDL_LockSurface(s);
    auto alpha = [&](int x, int y) {
        // The pitch is in bytes and may include padding, so rows are stepped as bytes, not as
        // pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        return static_cast<uint8_t>(row[x] >> 24);
    };
    // The bounds start inside out; if no pixel has alpha, x1 stays -1 and the glyph takes no atlas
    // space.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= 0) {
        g.w = x1 - x0 + 1;
        g.h = y1 - y0 + 1;
        // Only the inked rectangle is stored. This call also sets g.page, so the page can be
        // looked up only afterwards.
        placeInAtlas(face, g.w, g.h, g.page, g.ax, g.ay);
        AtlasPage& p = *pages_[static_cast<size_t>(g.page)].page;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x)
                p.coverage[static_cast<size_t>(g.ay + y) * static_cast<size_t>(p.width) + static_cast<size_t>(g.ax + x)] =
                    alpha(x0 + x, y0 + y);
        // Changes with every glyph added, which lets a holder of a copy of the page see that it is
        // out of date.
        ++p.version;
        // SDL_ttf draws a lone glyph with its pen at x = -min(0, minx) and the line's top at y = 0.
        g.ox = std::min(0, g.minx) + x0;
        g.oy = y0;
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

// Two glyphs with minx -1, maxx 8, advance 9 and then minx 0, maxx 10, advance 9 give left -1,
// right 19 and pen 18, a width of 20. As a side effect every code point gets its entry in the
// face's glyph map, which layout relies on.
FontLibrary::Extent FontLibrary::measure(Face& face, const uint32_t* cps, size_t count) {
    // What TTF_SizeUTF8 does: the union of the pen's travel and every glyph's bitmap.
    Extent e;
    for (size_t k = 0; k < count; ++k) {
        const Glyph& g = glyph(face, cps[k]);
        e.left = std::min(e.left, e.pen + g.minx);
        e.right = std::max(e.right, e.pen + g.maxx);
        e.pen += g.advance;
        e.right = std::max(e.right, e.pen);
    }
    return e;
}

FontMetrics FontLibrary::metrics(std::string_view font, int pixelSize) {
    Face* f = face(font, pixelSize);
    return f ? f->metrics : FontMetrics{};
}

// Takes the text as a single line, without splitting at line breaks, and draws nothing into the
// atlas.
float FontLibrary::measureWidth(std::string_view font, int pixelSize, std::string_view line) {
    Face* f = face(font, pixelSize);
    if (!f) return 0;
    const std::vector<uint32_t> cps = decodeUtf8(line);
    const Extent e = measure(*f, cps.data(), cps.size());
    return static_cast<float>(e.right - e.left);
}

std::vector<uint32_t> FontLibrary::decodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last continuation byte must lie inside the text, or a sequence cut off at the end
        // would read past it.
        bool ok = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Skips just the lead byte, so a valid character after a broken sequence survives: E2 82
        // 41 gives U+FFFD twice and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

TextLayout FontLibrary::layout(const TextRequest& r) {
    TextLayout out;
    out.pixelSize = std::clamp(r.pixelSize, 1, kMaxPixelSize);
    Face* f = face(r.font, out.pixelSize);
    if (!f) return out;
    out.fontFound = true;
    out.metrics = f->metrics;
    out.lineAdvance = static_cast<float>(f->metrics.lineSkip) * r.lineSpacing;
    // Empty text still reports the font's metrics and line advance, but has no lines.
    if (r.text.empty()) return out;

    struct Range {
        std::vector<uint32_t> cps;
    };
    std::vector<Range> lines;
    const float maxWidth = r.box.x;
    auto width = [&](const std::vector<uint32_t>& cps, size_t begin, size_t end) {
        const Extent e = measure(*f, cps.data() + begin, end - begin);
        return static_cast<float>(e.right - e.left);
    };

    size_t start = 0;
    // The <= lets a trailing line break count: "a\n" gives two lines, the second one empty.
    while (start <= r.text.size()) {
        size_t end = r.text.find('\n', start);
        if (end == std::string_view::npos) end = r.text.size();
        std::string_view para = r.text.substr(start, end - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        std::vector<uint32_t> cps = decodeUtf8(para);
        for (uint32_t& cp : cps)
            if (cp == '\t') cp = ' ';

        // Written as a negation so that a NaN width turns wrapping off too, like a zero or
        // negative one.
        if (!r.wrap || !(maxWidth > 0)) {
            lines.push_back({std::move(cps)});
        } else {
            // Greedy, word by word; the space a line breaks at is dropped.
            std::vector<std::pair<size_t, size_t>> words;
            // The end of the text closes the last word, so there is at least one, possibly empty.
            // Doubled spaces make empty words between them, which keeps those spaces when the line
            // does not break there.
            size_t w0 = 0;
            for (size_t k = 0; k <= cps.size(); ++k)
                if (k == cps.size() || cps[k] == ' ') {
                    words.emplace_back(w0, k);
                    w0 = k + 1;
                }
            size_t lineBegin = words[0].first, lineEnd = words[0].second;
            auto emit = [&](size_t b, size_t e) { lines.push_back({{cps.begin() + static_cast<long>(b), cps.begin() + static_cast<long>(e)}}); };
            // A word wider than a line is cut where it no longer fits (one character at least).
            auto breakLongWord = [&]() {
                // With characters 10 wide and a limit of 35, a seven-letter word is cut into 3, 3
                // and 1. The last piece is not emitted here but stays open as the current line, so
                // following words can join it.
                while (lineEnd - lineBegin > 1 && width(cps, lineBegin, lineEnd) > maxWidth) {
                    size_t cut = lineBegin + 1;
                    while (cut + 1 <= lineEnd && width(cps, lineBegin, cut + 1) <= maxWidth) ++cut;
                    emit(lineBegin, cut);
                    lineBegin = cut;
                }
            };
            breakLongWord();
            for (size_t k = 1; k < words.size(); ++k) {
                // Measures the whole line again up to the next word, spaces included, since
                // overhanging glyphs make widths more than a plain sum.
                if (width(cps, lineBegin, words[k].second) <= maxWidth) {
                    lineEnd = words[k].second;
                } else {
                    emit(lineBegin, lineEnd);
                    lineBegin = words[k].first;
                    lineEnd = words[k].second;
                    breakLongWord();
                }
            }
            emit(lineBegin, lineEnd);
        }
        if (end == r.text.size()) break;
        start = end + 1;
    }

    // The alignment values run row by row, three to a row: 5 is column 2 and row 1, right and
    // middle.
    const int column = static_cast<int>(r.alignment) % 3;
    const int row = static_cast<int>(r.alignment) / 3;
    // The last line counts its full height and the others their advance: three lines of height 20
    // and advance 24 make 68.
    const float blockHeight = static_cast<float>(f->metrics.height) + static_cast<float>(lines.size() - 1) * out.lineAdvance;
    float y0 = 0;
    // A block taller than the box gets a negative start and sticks out evenly above and below.
    if (row == 1) y0 = roundf((r.box.y - blockHeight) * 0.5f);
    if (row == 2) y0 = roundf(r.box.y - blockHeight);

    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<uint32_t>& cps = lines[i].cps;
        const Extent e = measure(*f, cps.data(), cps.size());
        TextLine line;
        for (uint32_t cp : cps) appendUtf8(line.text, cp);
        line.width = static_cast<float>(e.right - e.left);
        float offset = 0;
        if (column == 1) offset = roundf((r.box.x - line.width) * 0.5f);
        if (column == 2) offset = roundf(r.box.x - line.width);
        // This is where the pen starts, not where the ink does: with left = -2 it moves 2 to the
        // right, so the overhang begins at the aligned offset.
        line.x = offset - static_cast<float>(e.left);
        line.top = roundf(y0 + static_cast<float>(i) * out.lineAdvance);
        line.baseline = line.top + static_cast<float>(f->metrics.ascent);
        line.firstGlyph = static_cast<int>(out.glyphs.size());
        float pen = line.x;
        for (uint32_t cp : cps) {
            Glyph& g = f->glyphs.find(cp)->second;  // measure() created it
            // May open a new page, so the page is looked up only after this.
            if (!g.rasterized) rasterize(*f, g);
            // Glyphs without ink are left out but still advance the pen, so a line's glyph count
            // can be smaller than its number of characters.
            if (g.page >= 0) {
                const AtlasPage& p = *pages_[static_cast<size_t>(g.page)].page;
                PlacedGlyph pg;
                pg.codepoint = cp;
                pg.line = static_cast<int>(i);
                pg.box = {pen + static_cast<float>(g.ox), line.top + static_cast<float>(g.oy), static_cast<float>(g.w),
                          static_cast<float>(g.h)};
                pg.page = g.page;
                const float pw = static_cast<float>(p.width), ph = static_cast<float>(p.height);
                // Texture coordinates are fractions of the page: a glyph 20 wide at ax 1 on a 512
                // page spans 1/512 to 21/512.
                pg.uv = {static_cast<float>(g.ax) / pw, static_cast<float>(g.ay) / ph,
                         static_cast<float>(g.ax + g.w) / pw, static_cast<float>(g.ay + g.h) / ph};
                out.glyphs.push_back(pg);
            }
            pen += static_cast<float>(g.advance);
        }
        line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
        out.width = std::max(out.width, line.width);
        out.lines.push_back(std::move(line));
    }
    out.height = blockHeight;
    return out;
}

}  // namespace platform

#pragma once
// FontLibrary: fonts through SDL_ttf, text measuring and line layout, and the glyph atlas.
//
// Everything works headless: metrics, wrapping and glyph positions come from SDL_ttf, and the
// atlas is built on the CPU (one 8-bit coverage bitmap per page, glyphs of every font and size
// side by side) so a renderer only uploads pages whose version changed.
//
// Layout space: pixels of the rendered size, origin at the top-left of the layout box, y down.
// A line's width is measured the way TTF_SizeUTF8 measures it (pen advance and glyph ink
// together), so layouts agree with SDL_ttf's own rendering.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/core/vec4.h"
#include "platform/ui/rect.h"

namespace platform {

CC_ENUM(TextAnchor,
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
)

struct FontMetrics {
    int ascent = 0;    // above the baseline
    int descent = 0;   // below it, negative
    int height = 0;    // ascent - descent
    int lineSkip = 0;  // baseline to baseline
};

struct TextRequest {
    std::string_view text;  // UTF-8; "\n" breaks lines ("\r\n" too)
    std::string font;       // empty: the default font
    int pixelSize = 14;
    Vec2 box{0, 0};         // width and height of the layout box
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;      // break lines at spaces (or inside a word too long for a line)
    float lineSpacing = 1;  // times the font's line skip
};

struct PlacedGlyph {
    uint32_t codepoint = 0;
    int line = 0;
    Rect box;          // its bitmap, in layout space
    int page = -1;     // FontLibrary::page
    Vec4 uv{0, 0, 0, 0};  // u0, v0, u1, v1 in that page
};

struct TextLine {
    std::string text;   // the line's characters (without the space it broke at)
    float x = 0;        // pen origin
    float top = 0;
    float baseline = 0;
    float width = 0;    // as TTF_SizeUTF8 measures the line
    int firstGlyph = 0; // into TextLayout::glyphs (glyphs without ink have none)
    int glyphCount = 0;
};

struct TextLayout {
    bool fontFound = false;
    int pixelSize = 0;
    FontMetrics metrics;
    float lineAdvance = 0;
    float width = 0;   // the widest line
    float height = 0;  // from the first line's top to the last line's bottom
    std::vector<TextLine> lines;
    std::vector<PlacedGlyph> glyphs;
};

struct AtlasPage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width * height, rows top to bottom
    uint32_t version = 0;           // bumped whenever glyphs are added
};

class FontLibrary {
public:
    static constexpr const char* kDefaultFont = "DejaVuSans";
    static constexpr const char* kSystemFontDirectory = "/usr/share/fonts/truetype/dejavu";

    // The game's fonts: one library for the whole program, so atlas pages outlive scenes.
    static FontLibrary& shared();

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Fonts are looked up by name ("DejaVuSans-Bold", ".ttf" optional, or a relative path) in
    // these folders, newest first; the system's DejaVu folder is always there last.
    void addSearchDirectory(std::filesystem::path directory);
    // The file a font name resolves to; empty when there is none.
    std::filesystem::path fontFile(std::string_view name) const;

    // Metrics of a font at a pixel size. A font that cannot be found is reported once and the
    // default font stands in; without any font everything measures zero.
    FontMetrics metrics(std::string_view font, int pixelSize);
    // The width of one line as TTF_SizeUTF8 measures it.
    float measureWidth(std::string_view font, int pixelSize, std::string_view line);
    TextLayout layout(const TextRequest& request);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    const AtlasPage& page(int index) const { return *pages_.at(static_cast<size_t>(index)).page; }
    // Tells apart libraries (cached layouts remember which one made them).
    uint64_t id() const { return id_; }

    // UTF-8 to code points; malformed bytes read as U+FFFD.
    static std::vector<uint32_t> decodeUtf8(std::string_view text);

private:
    struct Glyph;
    struct Face;
    struct PageSlot {
        std::unique_ptr<AtlasPage> page;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    Face* face(std::string_view font, int pixelSize);
    const Glyph& glyph(Face& face, uint32_t codepoint);
    void rasterize(Face& face, Glyph& g);
    void placeInAtlas(Face& face, int w, int h, int& page, int& x, int& y);
    struct Extent;
    Extent measure(Face& face, const uint32_t* cps, size_t count);

    bool ttfReady_ = false;
    uint64_t id_;
    std::vector<std::filesystem::path> directories_;
    std::map<std::string, std::unique_ptr<Face>, std::less<>> faces_;
    std::set<std::string, std::less<>> reportedMissing_;
    std::vector<PageSlot> pages_;
};

}  // namespace platform

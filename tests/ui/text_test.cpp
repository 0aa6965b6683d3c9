// Text measuring, line breaks, wrapping, alignment and glyph placement, checked against
// SDL_ttf's own metrics and rendering rather than against pixel numbers.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <set>
#include <sstream>

#include "platform/ui/draw_builder.h"
#include "platform/ui/text.h"
#include "tests/support/log_capture.h"
#include "ui_test_support.h"

namespace {

using platform::FontLibrary;
using platform::TextAnchor;
using platform::TextRequest;
using platform::Vec2;

// Holds the font library's layouts against SDL_ttf working on the same font file. sdlFont() and
// sdlWidth() give the reference, lay() gives the result under test, and both sides must agree
// exactly on widths.
class TextTest : public uitest::UiTest {
protected:
    static void SetUpTestSuite() { TTF_Init(); }
    static void TearDownTestSuite() {
        // The fonts have to be closed while SDL_ttf is still running, so this comes before
        // TTF_Quit. Clearing the map keeps a repeated run of the suite from finding closed fonts.
        for (auto& [size, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
        TTF_Quit();
    }
    // SDL_ttf's own font at a size, as the reference.
    static TTF_Font* sdlFont(int size) {
        // Opens each size once and keeps it for the whole suite; callers must not close what they
        // get.
        auto it = fonts_.find(size);
        if (it != fonts_.end()) return it->second;
        // Asks the library for the file behind its default font, so that a difference can only
        // come from measuring or drawing and not from another typeface.
        const std::string file = FontLibrary::shared().fontFile(FontLibrary::kDefaultFont).string();
        TTF_Font* f = TTF_OpenFont(file.c_str(), size);
        EXPECT_NE(f, nullptr) << file;
        return fonts_[size] = f;
    }
    static int sdlWidth(const std::string& text, int size) {
        int w = 0, h = 0;
        TTF_SizeUTF8(sdlFont(size), text.c_str(), &w, &h);
        return w;
    }
    // Leaves the request's font name unset, which selects the default font that sdlFont() opens. A
    // box height of 0 does not limit the number of lines, so the wrapping tests give only a width.
    static platform::TextLayout lay(const std::string& text, int size, Vec2 box = {0, 0}, bool wrap = false,
                                    TextAnchor alignment = TextAnchor::UpperLeft) {
        TextRequest r;
        r.text = text;
        r.pixelSize = size;
        r.box = box;
        r.wrap = wrap;
        r.alignment = alignment;
        return FontLibrary::shared().layout(r);
    }
    // Splits on runs of white space, so texts can be compared by their words whatever spaces the
    // line breaks took away or the test put in.
    static std::vector<std::string> words(const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> out;
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    }
    static inline std::map<int, TTF_Font*> fonts_;
};

TEST_F(TextTest, LinesMeasureAsSdlTtfMeasuresThem) {
    // Mixes pairs that kerning pulls together, such as AV and Wa, with a repeated j, a lone space
    // and UTF-8 letters of two bytes. Adding up plain advances, or counting bytes as characters,
    // would miss the reference width.
    const char* texts[] = {"Hello, World", "AVATAR Wave", "jjj", " ", "Tyre pressure: 32 psi", "Fuel 100%",
                           "\xC3\x84\xC3\x96\xC3\x9C \xC3\x9F \xC3\xA9", "1/2 tank", "W"};
    for (int size : {12, 16, 24, 40, 73})
        for (const char* t : texts)
            EXPECT_EQ(FontLibrary::shared().measureWidth("", size, t), sdlWidth(t, size)) << "'" << t << "' at " << size;
}

TEST_F(TextTest, LineBreaksStartNewLinesOneLineSkipApart) {
    const int size = 24;
    // The two breaks in a row must give an empty line that still takes up its full height.
    const platform::TextLayout t = lay("Coins: 1500\nFuel 80%\n\nGo!", size);
    ASSERT_EQ(t.lines.size(), 4u);
    const char* expected[] = {"Coins: 1500", "Fuel 80%", "", "Go!"};
    const int skip = TTF_FontLineSkip(sdlFont(size));
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(t.lines[k].text, expected[k]);
        EXPECT_EQ(t.lines[k].width, sdlWidth(expected[k], size)) << expected[k];
        EXPECT_EQ(t.lines[k].top, static_cast<float>(k) * skip);
        EXPECT_EQ(t.lines[k].baseline - t.lines[k].top, TTF_FontAscent(sdlFont(size)));
    }
    // The last line counts with its full font height and only the three steps before it with the
    // line skip, so the height is not four skips.
    EXPECT_EQ(t.height, TTF_FontHeight(sdlFont(size)) + 3 * skip);
    // The layout is as wide as its widest line, here the first.
    EXPECT_EQ(t.width, sdlWidth("Coins: 1500", size));
    EXPECT_EQ(lay("a\r\nb", size).lines[0].text, "a") << "Windows line ends break once";
}

TEST_F(TextTest, WrappingBreaksAtTheLastSpaceThatStillFits) {
    const std::string first = "Drive the tanker to the refinery, fill it up and wait for the security scan";
    const std::string second = "before you head for the finish";
    const int size = 20;
    // Several widths make the breaks fall at different words, so the rule is tested and not one
    // lucky set of lines.
    for (float width : {150.0f, 233.0f, 411.0f}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        const platform::TextLayout t = lay(first + "\n" + second, size, {width, 0}, true);
        // The line break starts the second paragraph on a line of its own.
        size_t split = 0;
        while (split < t.lines.size() && t.lines[split].text.rfind("before", 0) != 0) ++split;
        // The loop above looks for the first line that starts with "before", a word found only in
        // the second paragraph. If that word did not start a line, the checks below could not tell
        // the paragraphs apart.
        ASSERT_LT(split, t.lines.size());
        // More than one line ahead of the split means that the first paragraph really was wrapped.
        ASSERT_GT(split, 1u);
        std::string a, b;
        for (size_t k = 0; k < t.lines.size(); ++k) {
            const std::string& line = t.lines[k].text;
            EXPECT_LE(sdlWidth(line, size), width) << "'" << line << "'";
            // Skips the last line of each paragraph, which ends because its text does. Every other
            // line must be as full as possible: adding a space and the next line's first word has
            // to exceed the width.
            if (k + 1 != split && k + 1 != t.lines.size()) {
                const std::string next = words(t.lines[k + 1].text).front();
                EXPECT_GT(sdlWidth(line + " " + next, size), width) << "'" << next << "' would have fitted after '" << line << "'";
            }
            (k < split ? a : b) += line + " ";
        }
        // Put together again, the lines must hold the same words in the same order, so wrapping
        // neither loses nor repeats one.
        EXPECT_EQ(words(a), words(first));
        EXPECT_EQ(words(b), words(second));
    }
}

TEST_F(TextTest, AWordTooLongForALineIsCutWhereItStopsFitting) {
    const std::string word = "Supercalifragilistic";
    const int size = 20;
    const float width = 60;
    const platform::TextLayout t = lay(word, size, {width, 0}, true);
    ASSERT_GT(t.lines.size(), 1u);
    std::string joined;
    for (size_t k = 0; k < t.lines.size(); ++k) {
        // With no space to break at, each piece has to fit, yet be too wide with one more letter.
        // Taking a single byte as that letter works because the word is plain ASCII.
        const std::string& line = t.lines[k].text;
        EXPECT_LE(sdlWidth(line, size), width) << line;
        if (k + 1 < t.lines.size()) {
            EXPECT_GT(sdlWidth(line + t.lines[k + 1].text.substr(0, 1), size), width) << line;
        }
        joined += line;
    }
    // Joined with nothing in between, so a hyphen or space added at a cut would fail here.
    EXPECT_EQ(joined, word);
}

TEST_F(TextTest, AlignmentPlacesTheLinesInTheBox) {
    const int size = 30;
    const Vec2 box{400, 200};
    const std::string text = "Nitro";
    const float w = static_cast<float>(sdlWidth(text, size));
    const float h = static_cast<float>(TTF_FontHeight(sdlFont(size)));
    // The x of an upper-left line serves as the origin for the other anchors, so the test does not
    // depend on any offset the layout gives the first glyph.
    const float left = lay(text, size, box, false, TextAnchor::UpperLeft).lines[0].x;
    struct Case {
        TextAnchor anchor;
        float dx, dy;
    };
    // Centred lines are expected on whole pixels, with halves going up: a width of 71 in a box of
    // 400 leaves 164.5 on each side and gives 165. Right and bottom positions need no rounding,
    // since box and text both measure whole pixels.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},
        {TextAnchor::UpperCenter, std::floor((box.x - w) / 2 + 0.5f), 0},
        {TextAnchor::UpperRight, box.x - w, 0},
        {TextAnchor::MiddleLeft, 0, std::floor((box.y - h) / 2 + 0.5f)},
        {TextAnchor::MiddleCenter, std::floor((box.x - w) / 2 + 0.5f), std::floor((box.y - h) / 2 + 0.5f)},
        {TextAnchor::MiddleRight, box.x - w, std::floor((box.y - h) / 2 + 0.5f)},
        {TextAnchor::LowerLeft, 0, box.y - h},
        {TextAnchor::LowerCenter, std::floor((box.x - w) / 2 + 0.5f), box.y - h},
        {TextAnchor::LowerRight, box.x - w, box.y - h},
    };
    for (const Case& c : cases) {
        const platform::TextLayout t = lay(text, size, box, false, c.anchor);
        EXPECT_EQ(t.lines[0].x - left, c.dx) << static_cast<int>(c.anchor);
        EXPECT_EQ(t.lines[0].top, c.dy) << static_cast<int>(c.anchor);
    }
}

// Draws a layout's glyphs from the atlas into a coverage bitmap.
std::vector<int> composite(const platform::TextLayout& t, int w, int h) {
    // Uses int and not bytes because neighbouring glyphs can overlap and their coverage is added,
    // which may pass 255. The caller caps the sum.
    std::vector<int> out(static_cast<size_t>(w * h), 0);
    for (const platform::PlacedGlyph& g : t.glyphs) {
        const platform::AtlasPage& page = FontLibrary::shared().page(g.page);
        // Turns atlas coordinates back into pixels. Rounding matters: a float product just below a
        // whole number would otherwise be cut to the pixel before it and shift the glyph.
        const int ax = static_cast<int>(std::lround(g.uv.x * page.width));
        const int ay = static_cast<int>(std::lround(g.uv.y * page.height));
        for (int y = 0; y < static_cast<int>(g.box.height); ++y)
            for (int x = 0; x < static_cast<int>(g.box.width); ++x) {
                const int px = static_cast<int>(g.box.x) + x, py = static_cast<int>(g.box.y) + y;
                // Parts of a glyph that reach outside the bitmap are dropped, which also keeps the
                // index below in range.
                if (px < 0 || py < 0 || px >= w || py >= h) continue;
                out[static_cast<size_t>(py * w + px)] += page.coverage[static_cast<size_t>((ay + y) * page.width + ax + x)];
            }
    }
    return out;
}

TEST_F(TextTest, FacesOfEverySizeShareAtlasPages) {
    // Sizes no other test uses: each would have opened a page of its own.
    const int before = FontLibrary::shared().pageCount();
    std::set<int> pages;
    // The range takes a member of the temporary layout directly, which keeps the whole layout
    // alive until the loop ends.
    for (int size : {13, 17, 29, 33, 37})
        for (const platform::PlacedGlyph& g : lay("Fuel 80%", size).glyphs) pages.insert(g.page);
    // Compared with the count at the start, because the library is shared and other tests may have
    // filled pages already. One new page is allowed for when the current one runs full.
    EXPECT_LE(FontLibrary::shared().pageCount() - before, 1);
    // The five sizes may begin on a partly filled page and spill over to the next, hence two.
    EXPECT_LE(pages.size(), 2u);
}

TEST_F(TextTest, GlyphsFromTheAtlasReproduceSdlTtfsRendering) {
    for (int size : {14, 24, 41}) {
        for (const char* text : {"Wave jumps: 42!", "fjord, Tyre & gauge", "\xC3\x84pfel \xC3\x9F"}) {
            SCOPED_TRACE(testing::Message() << "'" << text << "' at " << size);
            // Blended rendering puts the glyph coverage in the alpha channel, which is what the
            // atlas pages are compared with.
            SDL_Surface* s = TTF_RenderUTF8_Blended(sdlFont(size), text, SDL_Color{255, 255, 255, 255});
            ASSERT_NE(s, nullptr);
            // Fixes the pixel layout so that alpha is the top byte of each 32-bit value. The
            // conversion makes a new surface, so the rendered one can be freed at once.
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            const platform::TextLayout t = lay(text, size);
            EXPECT_EQ(t.width, argb->w);
            // The bitmap gets the size of SDL_ttf's surface, so both can be walked with the same x
            // and y.
            const std::vector<int> mine = composite(t, argb->w, argb->h);
            int differing = 0;
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y)
                for (int x = 0; x < argb->w; ++x) {
                    // The pitch counts bytes and can be larger than four times the width, so the
                    // row is found through a byte pointer before it is read as pixels.
                    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
                    // Counts mismatches instead of checking each pixel, so a bad rendering gives
                    // one failure with a total and not thousands of lines.
                    if (static_cast<int>(row[x] >> 24) != std::min(255, mine[static_cast<size_t>(y * argb->w + x)])) ++differing;
                }
            SDL_UnlockSurface(argb);
            SDL_FreeSurface(argb);
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST_F(TextTest, TheTextComponentLaysOutAtItsSizeTimesTheCanvasScale) {
    ui->setScreenSize({1280, 720});  // scale 2/3
    platform::Canvas* c = canvas();
    platform::GameObject* o = element("Label", &c->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 200});
    auto* text = o->addComponent<platform::Text>();
    text->fontSize = 30;
    text->text = "Refinery ahead: fill the tank";
    // A font size of 30 units at a scale of 2/3 is 20 pixels, so the reference below is measured
    // at 20.
    EXPECT_EQ(text->pixelSize(), 20);
    // The preferred size is in canvas units, so the pixel width is divided by the scale, which is
    // the same as multiplying by 1.5.
    EXPECT_NEAR(text->preferredWidth(), sdlWidth(text->text, 20) * 1.5f, 1e-3);
    // Wrapped at the rect's 300 units, which are 200 pixels.
    const platform::TextLayout& t = text->textLayout();
    ASSERT_GT(t.lines.size(), 1u);
    for (const auto& line : t.lines) EXPECT_LE(sdlWidth(line.text, 20), 200) << line.text;
    EXPECT_NEAR(text->preferredHeight(), t.height * 1.5f, 1e-3);
    // Changing the field alone has to be enough: the next call must give a new layout and not the
    // wrapped one.
    text->wrap = false;
    EXPECT_EQ(text->textLayout().lines.size(), 1u);
}

TEST_F(TextTest, TextDrawsGlyphQuadsWhereTheLayoutPutsThem) {
    platform::Canvas* c = canvas();
    // Anchor and pivot are both the top-left corner. Canvas y grows upwards and screen y
    // downwards, so the position (100, -50) ends up 100 pixels right of and 50 below the screen's
    // corner.
    platform::GameObject* o = element("Label", &c->gameObject(), {0, 1}, {0, 1}, {400, 100}, {100, -50}, {0, 1});
    auto* text = o->addComponent<platform::Text>();
    text->text = "Go";
    text->fontSize = 40;
    text->color = platform::Color::yellow();
    frame();
    const platform::DrawList& list = ui->drawList();
    ASSERT_EQ(list.items.size(), 1u);
    const platform::DrawItem& item = list.items[0];
    EXPECT_EQ(item.kind, platform::DrawKind::Text);
    EXPECT_EQ(item.color, platform::Color::yellow());
    EXPECT_EQ(item.source.get(), text);
    const platform::TextLayout& t = text->textLayout();
    // Each glyph is a quad of two triangles, which takes six vertices.
    ASSERT_EQ(item.vertexCount, 6 * t.glyphs.size());
    EXPECT_EQ(item.atlasPage, t.glyphs[0].page);
    // The rect's top-left corner is at (100, 50) on screen; the first glyph's quad starts there
    // plus its place in the layout, with its atlas coordinates.
    const auto span = list.verticesOf(item);
    // Copied because the next frame rebuilds the draw list, and the outline check at the end still
    // needs these positions.
    const std::vector<platform::DrawVertex> v(span.begin(), span.end());
    EXPECT_TRUE(uitest::near(v[0].position, t.glyphs[0].box.min() + Vec2{100, 50}));
    EXPECT_TRUE(uitest::near(v[0].uv, {t.glyphs[0].uv.x, t.glyphs[0].uv.y}));
    // The third vertex of a quad is the corner opposite the first, so the two together fix its
    // place and size.
    EXPECT_TRUE(uitest::near(v[2].position, t.glyphs[0].box.max() + Vec2{100, 50}));
    EXPECT_GT(FontLibrary::shared().page(item.atlasPage).version, 0u);

    text->outlineWidth = 2;
    text->outlineColor = platform::Color::black();
    frame();
    // The reference still names the UI's own list and now shows the new frame. The outline comes
    // first, so that the text is drawn over it.
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_TRUE(list.items[0].outline);
    EXPECT_EQ(list.items[0].color, platform::Color::black());
    EXPECT_EQ(list.items[0].vertexCount, 8 * list.items[1].vertexCount) << "eight offset copies";
    EXPECT_FALSE(list.items[1].outline);
    const auto outline = list.verticesOf(list.items[0]);
    // The first of the copies is moved left by the outline width of 2, with the glyph's place
    // otherwise unchanged.
    EXPECT_TRUE(uitest::near(outline[0].position, v[0].position + Vec2{-2, 0}));
}

TEST_F(TextTest, AMissingFontIsReportedOnceAndTheDefaultStandsIn) {
    // Has to exist before the first layout, since the missing font is reported only once and the
    // report would be gone by the second.
    testsupport::LogCapture errors;
    TextRequest r;
    r.text = "Fuel";
    r.font = "NoSuchFont-Regular";
    r.pixelSize = 18;
    const platform::TextLayout a = FontLibrary::shared().layout(r);
    const platform::TextLayout b = FontLibrary::shared().layout(r);
    // True although the requested font is missing: the flag says that there was a font to lay out
    // with, and the default counts.
    EXPECT_TRUE(a.fontFound);
    EXPECT_EQ(a.width, sdlWidth("Fuel", 18));
    EXPECT_EQ(b.width, a.width);
    // Two layouts with the same missing name, but a single line in the log.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("NoSuchFont-Regular"), std::string::npos);
}

}  // namespace

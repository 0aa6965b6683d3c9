// The UI's draw list onto the renderer's sprite batch.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/game/options.h"
#include "app/game/session.h"
#include "app/window/ui_bridge.h"
#include "platform/core/world.h"
#include "platform/render/null_device.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_batch.h"
#include "platform/render/texture.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/font_library.h"
#include "platform/ui/ui_system.h"

namespace {

using platform::DrawItem;
using platform::DrawKind;
using platform::DrawList;
using platform::FontLibrary;
using platform::SpriteBatch;
using platform::SpriteKind;

// The item's range is taken from the list's size before its three vertices are added, so that
// order must stay. Different x values keep the triangles apart in the comparisons.
void addTriangle(DrawList& list, DrawItem item, float x) {
    item.firstVertex = static_cast<uint32_t>(list.vertices.size());
    item.vertexCount = 3;
    list.vertices.push_back({{x, 0}, {0, 0}});
    list.vertices.push_back({{x + 10, 0}, {1, 0}});
    list.vertices.push_back({{x, 10}, {0, 1}});
    list.items.push_back(item);
}

// Lays out some text so the library has a glyph page.
void glyphs(FontLibrary& fonts, const char* text, int size = 20) {
    platform::TextRequest r;
    r.text = text;
    r.pixelSize = size;
    r.box = {400, 100};
    fonts.layout(r);
}

TEST(UiBridgeTest, ItemsKeepTheirOrderStyleAndVertices) {
    FontLibrary fonts;
    glyphs(fonts, "Hello");
    // The text items below name page 0, so the library must have laid out at least one glyph page.
    ASSERT_GT(fonts.pageCount(), 0) << "no font to test with";

    DrawList list;
    DrawItem quad;
    quad.kind = DrawKind::Quad;
    quad.color = {1, 0, 0, 0.5f};
    quad.texture = "arrow";
    quad.clipped = true;
    quad.clip = {5, 6, 70, 80};
    addTriangle(list, quad, 0);
    DrawItem outline;
    outline.kind = DrawKind::Text;
    outline.outline = true;
    outline.color = {0, 0, 0, 1};
    outline.atlasPage = 0;
    // Text draws from a glyph page, so the bridge must drop this name. The check further down
    // expects an empty texture.
    outline.texture = "ignored for text";
    addTriangle(list, outline, 20);
    // The fill copies the outline's item and differs in colour and the outline flag. It is added
    // second, so it is drawn over the outline.
    DrawItem text = outline;
    text.outline = false;
    text.color = {1, 1, 0, 1};
    addTriangle(list, text, 40);

    SpriteBatch batch;
    UiBridge bridge;
    bridge.submit(list, fonts, batch);
    // The checks below index three items, so a wrong count has to stop the test here.
    ASSERT_EQ(batch.items().size(), 3u);
    const auto& items = batch.items();
    EXPECT_EQ(items[0].style.kind, SpriteKind::Quad);
    EXPECT_EQ(items[0].style.texture, "arrow");
    EXPECT_FLOAT_EQ(items[0].style.color.a, 0.5f);
    EXPECT_TRUE(items[0].style.clipped);
    EXPECT_FLOAT_EQ(items[0].style.clip.x, 5);
    EXPECT_FLOAT_EQ(items[0].style.clip.height, 80);
    EXPECT_EQ(items[1].style.kind, SpriteKind::Text);
    EXPECT_EQ(items[1].style.atlasPage, 0);
    EXPECT_EQ(items[1].style.texture, "");
    EXPECT_FLOAT_EQ(items[1].style.color.r, 0) << "the outline comes first, in its own colour";
    EXPECT_FLOAT_EQ(items[2].style.color.g, 1);
    ASSERT_EQ(batch.vertices().size(), 9u);
    // Three items of three vertices keep their order in the batch, so vertex k of the list is
    // vertex k of the batch.
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_FLOAT_EQ(batch.vertices()[k].position.x, list.vertices[k].position.x) << k;
        EXPECT_FLOAT_EQ(batch.vertices()[k].uv.y, list.vertices[k].uv.y) << k;
    }
}

TEST(UiBridgeTest, BrokenItemsAreLeftOut) {
    FontLibrary fonts;
    DrawList list;
    DrawItem bad;
    bad.firstVertex = 0;
    // The range of 30 runs past the 3 vertices the list gets below. The bridge must leave the item
    // out whole, not cut it down to what exists.
    bad.vertexCount = 30;  // more than the list has
    list.vertices.resize(3);
    list.items.push_back(bad);
    SpriteBatch batch;
    UiBridge().submit(list, fonts, batch);
    EXPECT_TRUE(batch.empty());
}

TEST(UiBridgeTest, GlyphPagesAreCopiedOnlyWhenTheirVersionChanges) {
    FontLibrary fonts;
    glyphs(fonts, "abc");
    ASSERT_GT(fonts.pageCount(), 0) << "no font to test with";
    const int pages = fonts.pageCount();
    DrawList empty;
    SpriteBatch batch;
    UiBridge bridge;
    // The draw list is empty, yet the glyph pages are copied: pages go over by their version,
    // whether or not an item uses them.
    bridge.submit(empty, fonts, batch);
    EXPECT_EQ(bridge.pageUploads(), pages);
    ASSERT_TRUE(batch.atlasPage(0));
    EXPECT_EQ(batch.atlasPage(0)->width(), fonts.page(0).width);

    // The batch's revision is noted to show that a second submit with unchanged pages leaves the
    // batch untouched, beyond copying no page.
    const uint64_t revision = batch.revision();
    bridge.submit(empty, fonts, batch);
    EXPECT_EQ(bridge.pageUploads(), pages) << "nothing changed";
    EXPECT_EQ(batch.revision(), revision);

    const uint32_t version = fonts.page(0).version;
    glyphs(fonts, "xyz QWERTY");  // new glyphs of the same font and size: the same page
    // These two are conditions for what follows. Without a new version there would be nothing to
    // copy, and with an added page the count would rise by more than one.
    ASSERT_NE(fonts.page(0).version, version);
    ASSERT_EQ(fonts.pageCount(), pages);
    bridge.submit(empty, fonts, batch);
    // One page changed, so one copy is added to the earlier total. The counter runs on over the
    // bridge's life and is not reset by a submit.
    EXPECT_EQ(bridge.pageUploads(), pages + 1);
    EXPECT_NE(batch.revision(), revision);

    // A new renderer's batch gets every page again.
    SpriteBatch other;
    // The same bridge is kept on purpose. Its memory of versions sent to the first batch must not
    // hold pages back from the second, which has none.
    const int before = bridge.pageUploads();
    bridge.submit(empty, fonts, other);
    EXPECT_EQ(bridge.pageUploads(), before + fonts.pageCount());
    EXPECT_TRUE(other.atlasPage(0));
}

// The window test scene headless: its label goes through the bridge to the null device.
TEST(UiBridgeTest, TheSceneLabelIsDrawnByTheRendererAsCoverageText) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "cc_window_bridge_test";
    std::filesystem::remove_all(data);
    Options options;
    options.headless = true;
    options.dataDir = data.string();
    options.contentDir = CC_TEST_DATA_DIR "/content";
    options.scene = "WindowTest";
    GameSession session(options, nullptr, 1280, 720);
    // The cast to NullDevice further down is unchecked, so the device's name is confirmed first.
    ASSERT_EQ(session.render().device().name(), std::string("null"));
    session.loadFirstScene();
    // One frame has to run after the scene is loaded, so that the UI has a draw list to submit.
    session.world().runFrame(1.0 / 60);

    const DrawList& list = session.ui().drawList();
    ASSERT_FALSE(list.items.empty());
    UiBridge bridge;
    // The submit must come before present, which draws the batch and then empties it.
    bridge.submit(list, session.ui().fonts(), session.render().sprites());
    // Equal counts mean the bridge left out none of the scene's items as broken.
    EXPECT_EQ(session.render().sprites().items().size(), list.items.size());
    session.render().present(1280, 720);
    EXPECT_TRUE(session.render().sprites().empty()) << "present empties the batch";

    auto& device = static_cast<platform::NullDevice&>(session.render().device());
    int coverage = 0;
    // The device still holds the frame after present, so its sprites can be inspected although the
    // batch is already empty.
    for (const auto& s : device.frame().sprites) coverage += s.draw.coverage ? 1 : 0;
    EXPECT_GT(coverage, 0) << "the label's glyphs are drawn from the atlas";
    EXPECT_GT(session.render().stats().drawCalls, 0) << "the box and the ground were drawn";
}

}  // namespace

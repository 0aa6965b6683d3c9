// Where a saved window opens on the displays there are now, and the file it is kept in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/system/window_geometry.h"

namespace {

using platform::placeWindow;
using platform::ScreenRect;
using platform::WindowGeometry;

// A saved window is kept as it was when its top left corner is on a display and its size fits
// there; otherwise it is centred on the first display at the default size, with the fullscreen
// flag untouched. The placing tests compare whole geometries against made-up display lists, so no
// real screen is needed. The file tests then save and load a geometry in a temporary folder, where
// a file with one bad field counts as no file at all.
WindowGeometry at(int x, int y, int w, int h, bool fullscreen = false) { return {x, y, w, h, true, fullscreen}; }

const ScreenRect kLaptop{0, 0, 1920, 1080};
// Starts at x = 1920, the first column past the laptop's, so the two share an edge but no pixel.
const ScreenRect kRightMonitor{1920, 0, 2560, 1440};
// Covers y from -1200 to -1, which makes a negative position a valid one.
const ScreenRect kMonitorAbove{0, -1200, 1600, 1200};

// The first display in the list is the primary, where windows without a usable place are put.
struct PlaceCase {
    const char* name;
    WindowGeometry saved;
    std::vector<ScreenRect> displays;
    WindowGeometry expected;
};

class PlaceWindowTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceWindowTest, Places) {
    const PlaceCase& c = GetParam();
    // 1280 x 720 is the default size for a window whose saved place no longer works.
    EXPECT_EQ(placeWindow(c.saved, c.displays, 1280, 720), c.expected);
}

// Centring takes half of what is left over: (1920 - 1280) / 2 = 320 and (1080 - 720) / 2 = 180. A
// primary at x = -1920 shifts that to -1600. An unpositioned window keeps its own size, so 800 x
// 600 lands at (560, 240). A default larger than the primary is cut to it, here 1024 x 600. With
// no displays known, the numbers stay but the geometry is marked as unpositioned.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceWindowTest,
    testing::Values(
        PlaceCase{"KeptOnThePrimary", at(100, 80, 1000, 600), {kLaptop}, at(100, 80, 1000, 600)},
        PlaceCase{"KeptOnASecondMonitor", at(2000, 100, 2400, 1300), {kLaptop, kRightMonitor},
                  at(2000, 100, 2400, 1300)},
        PlaceCase{"KeptAboveAtNegativeY", at(10, -1100, 1280, 720), {kLaptop, kMonitorAbove}, at(10, -1100, 1280, 720)},
        PlaceCase{"FullscreenKept", at(1920, 0, 1280, 720, true), {kLaptop, kRightMonitor},
                  at(1920, 0, 1280, 720, true)},
        // the right monitor was unplugged
        PlaceCase{"MonitorGone", at(2000, 100, 1280, 720), {kLaptop}, at(320, 180, 1280, 720)},
        PlaceCase{"MonitorGoneFullscreenStays", at(2000, 100, 2400, 1300, true), {kLaptop},
                  at(320, 180, 1280, 720, true)},
        PlaceCase{"AboveTheTopEdge", at(10, -50, 800, 600), {kLaptop}, at(320, 180, 1280, 720)},
        PlaceCase{"RightEdgeIsOutside", at(1920, 10, 800, 600), {kLaptop}, at(320, 180, 1280, 720)},
        // saved on the big monitor, which is now a smaller one at the same place
        PlaceCase{"LargerThanItsDisplay", at(1920, 0, 2400, 1300), {kLaptop, {1920, 0, 1920, 1080}},
                  at(320, 180, 1280, 720)},
        PlaceCase{"DefaultLargerThanAPrimary", at(5000, 0, 800, 600), {{0, 0, 1024, 600}}, at(0, 0, 1024, 600)},
        PlaceCase{"NonsenseSize", at(10, 10, 0, -5), {kLaptop}, at(320, 180, 1280, 720)},
        PlaceCase{"PrimaryNotAtTheOrigin", at(9000, 0, 800, 600), {{-1920, 0, 1920, 1080}, kLaptop},
                  at(-1600, 180, 1280, 720)},
        PlaceCase{"UnpositionedCentred", {0, 0, 800, 600, false, false}, {kLaptop}, at(560, 240, 800, 600)},
        PlaceCase{"NoDisplaysKnown", at(10, 10, 800, 600), {}, {10, 10, 800, 600, false, false}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

class WindowGeometryFileTest : public testing::Test {
protected:
    void SetUp() override {
        platform::log::setStderrEnabled(false);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        platform::log::setStderrEnabled(true);
    }
    void write(const std::string& text) { std::ofstream(file) << text; }

    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("cc-window-geometry-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Built from dir, so it must be declared after it.
    std::filesystem::path file = dir / "window.txt";
};

TEST_F(WindowGeometryFileTest, RoundTripsAndReplacesTheOldFile) {
    std::string error;
    ASSERT_TRUE(platform::saveWindowGeometry(file, at(-300, 40, 1024, 700, true), &error)) << error;
    // Every value differs from the first save, so anything left of the old file would show.
    ASSERT_TRUE(platform::saveWindowGeometry(file, at(-200, 50, 1100, 640, false), &error)) << error;
    EXPECT_EQ(platform::loadWindowGeometry(file), at(-200, 50, 1100, 640, false));
    // The new text is written beside the file and then takes its place, so no .new file may
    // remain.
    EXPECT_FALSE(std::filesystem::exists(dir / "window.txt.new"));
}

TEST_F(WindowGeometryFileTest, MissingOrBrokenFilesReadAsNothing) {
    EXPECT_FALSE(platform::loadWindowGeometry(file));
    // In order: missing fields, a word for a number, no fields at all and a space after a number.
    // None of them falls back to defaults for the bad part.
    for (const char* text : {"x=1\ny=2\nwidth=3\n", "x=1\ny=2\nwidth=wide\nheight=3\nfullscreen=0\n", "garbage\n",
                             "x=1\ny=2\nwidth=3 \nheight=4\nfullscreen=0\n"}) {
        write(text);
        EXPECT_FALSE(platform::loadWindowGeometry(file)) << text;
    }
}

TEST_F(WindowGeometryFileTest, AFolderThatCannotBeWrittenIsAnError) {
    std::string error;
    // Saving does not create the folder; it fails and names the path in the error.
    EXPECT_FALSE(platform::saveWindowGeometry(dir / "missing" / "window.txt", at(0, 0, 800, 600), &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace

#pragma once
// WindowGeometry: where the player left the window (position and size in window units, and
// whether it was fullscreen), kept in a small file of the data folder so that the next start
// opens it there. The file is read before the window opens, long before the game's store is
// open, and the game's own "delete all" never touches it.
//
// A geometry is only as good as the displays it is put on: placeWindow checks it against the
// displays there are now.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool operator==(const ScreenRect&) const = default;
};

struct WindowGeometry {
    int x = 0, y = 0;
    int width = 1280, height = 720;
    bool positioned = false;  // false: centred on the primary display
    bool fullscreen = false;
    bool operator==(const WindowGeometry&) const = default;
};

// Where to open a window that was left at `saved`, on these displays (the primary first).
// A saved position outside every display, or a size larger than the display its position is
// on, means the monitor it was made for is gone: the default size, centred on the primary
// display (and no larger than it), with the saved fullscreen flag. No displays known: the
// saved size, unpositioned.
WindowGeometry placeWindow(const WindowGeometry& saved, const std::vector<ScreenRect>& displays, int defaultWidth,
                           int defaultHeight);

// Reads "key=value" lines (x, y, width, height, fullscreen). Nothing when the file is missing;
// a broken file logs one line naming it and reads as nothing.
std::optional<WindowGeometry> loadWindowGeometry(const std::filesystem::path& file);
// Writes through a temporary file and a rename, so a kill mid-write leaves the old one.
bool saveWindowGeometry(const std::filesystem::path& file, const WindowGeometry& geometry, std::string* error);

}  // namespace platform

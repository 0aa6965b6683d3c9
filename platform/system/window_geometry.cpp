/*
 * Keeps a window's place between runs and fits it to the displays at hand. Loading accepts a file
 * only as a whole: one bad line or missing key discards it. placeWindow then either returns the
 * saved geometry unchanged, which a caller can detect by comparing the two, or builds a centred
 * one on the first display. Saving writes the same five keys that loading demands, so the two must
 * change together.
 */
#include "platform/system/window_geometry.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <system_error>

#include "platform/core/log.h"

namespace platform {

namespace {

// Adding the display's origin matters on displays that do not start at 0: a 1280 wide window on
// one 1920 wide at x = 1920 gets x = 1920 + 320 = 2240.
WindowGeometry centred(const ScreenRect& display, int width, int height, bool fullscreen) {
    WindowGeometry g;
    g.width = std::min(width, display.width);
    g.height = std::min(height, display.height);
    g.x = display.x + (display.width - g.width) / 2;
    g.y = display.y + (display.height - g.height) / 2;
    g.positioned = true;
    g.fullscreen = fullscreen;
    return g;
}

}  // namespace

WindowGeometry placeWindow(const WindowGeometry& saved, const std::vector<ScreenRect>& displays, int defaultWidth,
                           int defaultHeight) {
    if (displays.empty()) {
        WindowGeometry g = saved;
        g.positioned = false;
        return g;
    }
    const ScreenRect& primary = displays.front();
    const bool sizeSane = saved.width > 0 && saved.height > 0;
    if (!saved.positioned) {
        if (sizeSane && saved.width <= primary.width && saved.height <= primary.height)
            return centred(primary, saved.width, saved.height, saved.fullscreen);
        return centred(primary, defaultWidth, defaultHeight, saved.fullscreen);
    }
    // Only the top-left corner picks the display, and the first one holding it decides: if the
    // size is bad or too large there, the loop ends and the default is used.
    for (const ScreenRect& d : displays) {
        if (!d.contains(saved.x, saved.y)) continue;
        if (!sizeSane || saved.width > d.width || saved.height > d.height) break;
        return saved;
    }
    return centred(primary, defaultWidth, defaultHeight, saved.fullscreen);
}

std::optional<WindowGeometry> loadWindowGeometry(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::map<std::string, int> values;
    std::string line;
    bool broken = false;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        int v = 0;
        const char* begin = line.data() + (eq == std::string::npos ? 0 : eq + 1);
        const char* end = line.data() + line.size();
        const auto [ptr, ec] = std::from_chars(begin, end, v);
        // The number must fill the rest of the line, so "width=12px", "width=" and a value too
        // large for int all break the file.
        if (eq == std::string::npos || ec != std::errc() || ptr != end) {
            broken = true;
            break;
        }
        values[line.substr(0, eq)] = v;
    }
    // This must come before the lookups below, since operator[] would quietly insert 0 for an
    // absent key. Other keys are ignored, and of a repeated key the last value counts.
    for (const char* key : {"x", "y", "width", "height", "fullscreen"})
        if (!values.count(key)) broken = true;
    if (broken) {
        log::error("window geometry " + file.string() + " is unreadable; the window opens at its default size");
        return std::nullopt;
    }
    WindowGeometry g;
    g.x = values["x"];
    g.y = values["y"];
    g.width = values["width"];
    g.height = values["height"];
    g.fullscreen = values["fullscreen"] != 0;
    g.positioned = true;
    return g;
}

bool saveWindowGeometry(const std::filesystem::path& file, const WindowGeometry& g, std::string* error) {
    std::filesystem::path temporary = file;
    // The suffix is appended to the full name, which keeps both files in one folder, so the rename
    // need not cross file systems.
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << "x=" << g.x << "\ny=" << g.y << "\nwidth=" << g.width << "\nheight=" << g.height
            << "\nfullscreen=" << (g.fullscreen ? 1 : 0) << "\n";
        // Flushing first brings a failed buffered write to light before the old file is replaced.
        // The block then closes the stream ahead of the rename, which Windows can refuse for an
        // open file.
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace platform

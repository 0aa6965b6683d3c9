#pragma once
// The include rules of the source tree, read from the files themselves.
//
// platform/ is layered: core <- scene <- input <- the middle modules (physics, animation,
// render, ui, audio, store, net, system) <- the packages (each folder of platform/packages its
// own module). A file may include its own module and any module of a lower level, never one of
// its own level or above, and never a game folder (any top-level folder besides platform/).
// app/ may include anything but SDL: no SDL header, and no platform header named sdl_*.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace layering {

// "core", "ui", "packages/drive", "app" for a path from the tree's root; "" for other folders.
std::string moduleOf(std::string_view path);

// The level of a platform module (0 for core upwards); -1 for a folder the rules do not know.
int levelOf(std::string_view module);

// Why the file at `from` may not include `include` (a path from the tree's root for quoted
// includes that name a file of the tree, as written otherwise); empty when it may. `angled`:
// written with <>. `gameFolders`: the top-level folders platform/ must not reach into.
std::string breach(std::string_view from, std::string_view include, bool angled,
                   const std::set<std::string, std::less<>>& gameFolders);

struct IncludeLine {
    int line = 0;
    std::string target;  // as written between the quotes or brackets
    bool angled = false;
};
std::vector<IncludeLine> includesOf(const std::filesystem::path& file);

// Every breach under platform/ and app/ of the tree at `root`, one line each:
// "platform/ui/ui_system.cpp:12: includes platform/packages/joystick/virtual_joystick.h: ...".
std::vector<std::string> breaches(const std::filesystem::path& root);

}  // namespace layering

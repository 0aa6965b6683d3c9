// icon_gen NAME FOLDER: writes the game's icon into FOLDER as a hicolor theme tree:
// hicolor/scalable/apps/NAME.svg and hicolor/<N>x<N>/apps/NAME.png for each standard size.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/icon_gen/icon_art.h"

namespace fs = std::filesystem;

// Returns 2 for wrong arguments and 1 at the first file that cannot be written. Files written
// before that stay in place.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: icon_gen NAME FOLDER\n";
        return 2;
    }
    const std::string name = argv[1];
    const fs::path root = fs::path(argv[2]) / "hicolor";
    const IconArt art = IconArt::tankerBadge();
    std::error_code ec;
    const fs::path scalable = root / "scalable" / "apps";
    // The error code is not looked at: if the folder could not be made, opening the file fails and
    // the check after writing reports it.
    fs::create_directories(scalable, ec);
    std::ofstream svg(scalable / (name + ".svg"), std::ios::binary);
    svg << art.svg();
    // Flushing pushes buffered text out now, so a late write error is seen here and not lost when
    // the stream closes.
    if (!svg.flush()) {
        std::cerr << "icon_gen: cannot write " << (scalable / (name + ".svg")).string() << "\n";
        return 1;
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const fs::path folder = root / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        fs::create_directories(folder, ec);
        std::string error;
        if (!platform::savePng(folder / (name + ".png"), art.raster(size), &error)) {
            std::cerr << "icon_gen: " << error << "\n";
            return 1;
        }
    }
    return 0;
}

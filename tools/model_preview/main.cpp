// model_preview [--content DIR] [--out FILE] [--size WxH] [--sky PRESET] [--yaw DEG] [--pitch DEG]
//               MODEL...
// Renders the model files (paths below the content folder) offscreen, side by side in the
// order given from left to right, on a grey ground under a sun, and writes a PNG. Needs no
// window: EGL on Mesa's surfaceless platform (llvmpipe will do).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/scene/content_files.h"
#include "tools/model_preview/model_preview.h"

namespace {
// Goes to stderr even for --help, so stdout carries only the results.
void usage() {
    std::fputs(
        "usage: model_preview [--content DIR] [--out FILE] [--size WxH] [--sky PRESET]\n"
        "                     [--yaw DEG] [--pitch DEG] MODEL...\n"
        "  MODEL     a model file below the content folder (models/world/barn.json)\n"
        "  --content the content folder (default: content)\n"
        "  --out     the PNG to write (default: model_preview.png)\n"
        "  --size    the picture's size (default: 360 wide per model, 9/20 as high)\n"
        "  --sky     clearDay, evening, overcast, desertHaze or snow (default: clearDay)\n"
        "  --yaw     degrees round from straight in front (default: 35)\n"
        "  --pitch   degrees above the ground (default: 22)\n"
        "Runs headless (EGL surfaceless); no display needed.\n",
        stderr);
}
}  // namespace

// Returns 0 on success or after --help, 1 when rendering fails and 2 for a bad command line.
// Options and models may be mixed in any order, and a repeated option takes its last value.
int main(int argc, char** argv) {
    std::string content = "content", out = "model_preview.png";
    ModelPreview::Options options;
    std::vector<std::string> models;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given as the last argument has no value, so it fails its own test and falls
        // through to the branch for unknown or incomplete options.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg == "--content" && hasValue) {
            content = argv[++i];
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--sky" && hasValue) {
            options.sky = argv[++i];
        } else if (arg == "--yaw" && hasValue) {
            // The increment consumes the value here, so a negative angle such as --yaw -30 is not
            // mistaken for an option.
            options.yaw = std::strtof(argv[++i], nullptr);
        } else if (arg == "--pitch" && hasValue) {
            options.pitch = std::strtof(argv[++i], nullptr);
        } else if (arg == "--size" && hasValue) {
            // Both numbers must be read before the limits are tested: 800x600 gives two
            // conversions and passes, while 800 alone gives one and is refused. The increment has
            // already moved i to the value, which is what the message prints.
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2 || options.width < 16 ||
                options.height < 16 || options.width > 4096 || options.height > 4096) {
                std::fprintf(stderr, "model_preview: bad --size '%s' (WxH, 16 to 4096)\n", argv[i]);
                return 2;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "model_preview: unknown or incomplete option '%s'\n", arg.c_str());
            usage();
            return 2;
        } else {
            // The order is kept, since it sets both the place in the picture and the index used
            // for the bounds below.
            models.push_back(arg);
        }
    }
    // Checked before anything is rendered, so a command line with options alone ends with the
    // usage text.
    if (models.empty()) {
        usage();
        return 2;
    }
    platform::ContentFiles files(content);
    ModelPreview preview;
    std::string error;
    if (!preview.render(files, models, options, out, error)) {
        std::fprintf(stderr, "model_preview: %s\n", error.c_str());
        return 1;
    }
    // Reached only after a successful render; entry k of the bounds is printed beside model k. The
    // first two figures are the footprint along x and z, and the height is along y.
    for (size_t k = 0; k < models.size(); ++k) {
        const platform::Bounds& b = preview.bounds()[k];
        std::printf("%s: %.2f x %.2f m, %.2f high (y %.2f..%.2f)\n", models[k].c_str(), b.size().x, b.size().z,
                    b.size().y, b.min().y, b.max().y);
    }
    std::printf("wrote %s\n", out.c_str());
    return 0;
}

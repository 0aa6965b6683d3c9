// libFuzzer target: scene text in. Each input is read as a scene file and as a prefab file by
// the scene parser, with the game's types registered, in a content folder that links to the
// game's own content (so prefabs and assets named by an input resolve). Bad input must end in a
// SceneError naming the file; anything else (a crash, a sanitizer report, another exception)
// is a fault.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game/game_types.h"
#include "platform/core/log.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_parser.h"

namespace {

namespace fs = std::filesystem;

const char* const kInput = "fuzz_input.json";

fs::path& root() {
    static fs::path r;
    return r;
}

void removeRoot() {
    std::error_code ec;
    fs::remove_all(root(), ec);  // the links go, not what they point at
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::log::setStderrEnabled(false);
    registerGameTypes();
    // CC_FUZZ_CONTENT names the folder to use (made afresh), so that runs that should repeat
    // see the same paths; without it, a new temporary folder.
    if (const char* given = getenv("CC_FUZZ_CONTENT"); given && *given) {
        root() = given;
        removeRoot();
        fs::create_directories(root());
    } else {
        std::string pattern = (fs::temp_directory_path() / "cc-scene-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        root() = pattern;
    }
    atexit(removeRoot);
    for (const fs::directory_entry& entry : fs::directory_iterator(CC_CONTENT_DIR))
        fs::create_symlink(entry.path(), root() / entry.path().filename());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(root() / kInput, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (const bool prefab : {false, true}) {
        // Fresh caches: one input's parse must not feed the next.
        platform::ContentFiles files(root());
        platform::AssetCache assets(files);
        platform::SceneParser parser(files, assets);
        try {
            if (prefab)
                parser.parsePrefab(kInput);
            else
                parser.parseScene(kInput);
        } catch (const platform::SceneError&) {
            // What bad content is meant to give.
        }
    }
    return 0;
}

// world_gen: generates the offroad world's terrain and prefabs.
//
//     world_gen WORLD.json ROUTES.json CONTENT_FOLDER
//
// writes terrains/offroad.json and prefabs/world/{world,environments,free_drive}.json below the
// folder; exit 2 for a wrong command line or a file that cannot be read or written, 1 for a
// description the generator refuses (its message names the file and the place).

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/world_gen/world_description.h"
#include "tools/world_gen/world_gen.h"

namespace {

bool readText(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: world_gen WORLD.json ROUTES.json CONTENT_FOLDER\n";
        return 2;
    }
    std::string world, routes;
    for (int k : {1, 2})
        if (!readText(argv[k], k == 1 ? world : routes)) {
            std::cerr << "world_gen: cannot read " << argv[k] << "\n";
            return 2;
        }
    world_gen::WorldFiles files;
    try {
        files = world_gen::expandWorld(world, argv[1], routes, argv[2]);
    } catch (const world_gen::WorldGenError& e) {
        std::cerr << "world_gen: " << e.what() << "\n";
        return 1;
    }
    const std::string* texts[] = {&files.terrain, &files.world, &files.environments, &files.freeDrive};
    for (int k = 0; k < 4; ++k) {
        const std::filesystem::path out = std::filesystem::path(argv[3]) / world_gen::kWorldOutputs[k];
        std::error_code ec;
        std::filesystem::create_directories(out.parent_path(), ec);
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file << *texts[k];
        if (!file.flush()) {
            std::cerr << "world_gen: cannot write " << out.string() << "\n";
            return 2;
        }
    }
    return 0;
}

// level_gen: expands the mission descriptions into the mission content prefab, or writes the
// routes the world generator carves into the terrain.
//
//     level_gen [--terrain TERRAIN.json] DESCRIPTIONS.json OUTPUT.json
//     level_gen --routes DESCRIPTIONS.json ROUTES.json
//
// With --terrain every object stands on that terrain asset's ground (centred on the origin).

#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "tools/expander/expander_main.h"
#include "tools/level_gen/level_gen.h"
#include "tools/level_gen/terrain_ground.h"

int main(int argc, char** argv) {
    std::vector<char*> args{argv[0]};
    const char* terrainPath = nullptr;
    bool routes = false;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--terrain") == 0 && k + 1 < argc) {
            terrainPath = argv[++k];
        } else if (std::strcmp(argv[k], "--routes") == 0) {
            routes = true;
        } else {
            args.push_back(argv[k]);
        }
    }
    const int n = static_cast<int>(args.size());
    if (routes) {
        if (terrainPath) {
            std::cerr << "level_gen: --routes needs no terrain (the terrain is made from the routes)\n";
            return 2;
        }
        return runExpander(n, args.data(), "level_gen", missionRoutes);
    }
    level_gen::TerrainGround ground;
    if (terrainPath) {
        std::ifstream in(terrainPath, std::ios::binary);
        if (!in) {
            std::cerr << "level_gen: cannot read " << terrainPath << "\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        try {
            ground = level_gen::TerrainGround::fromAsset(text.str(), terrainPath);
        } catch (const std::runtime_error& e) {
            std::cerr << "level_gen: " << e.what() << "\n";
            return 1;
        }
    }
    return runExpander(n, args.data(), "level_gen", [&ground](const std::string& text, const std::string& source) {
        return expandMissions(text, source, ground);
    });
}

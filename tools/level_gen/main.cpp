// level_gen: expands the mission descriptions into the mission content prefab.
//
//     level_gen DESCRIPTIONS.json OUTPUT.json

#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/level_gen/level_gen.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: level_gen DESCRIPTIONS.json OUTPUT.json\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "level_gen: cannot read " << argv[1] << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        const std::string out = expandMissions(text.str(), argv[1]);
        std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
        file << out;
        if (!file.flush()) {
            std::cerr << "level_gen: cannot write " << argv[2] << "\n";
            return 2;
        }
    } catch (const LevelGenError& e) {
        std::cerr << "level_gen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

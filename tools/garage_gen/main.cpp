// garage_gen: expands the garage description into the garage prefab.
//
//     garage_gen DESCRIPTION.json OUTPUT.json

#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/garage_gen/garage_gen.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: garage_gen DESCRIPTION.json OUTPUT.json\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "garage_gen: cannot read " << argv[1] << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        const std::string out = expandGarage(text.str(), argv[1]);
        std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
        file << out;
        if (!file.flush()) {
            std::cerr << "garage_gen: cannot write " << argv[2] << "\n";
            return 2;
        }
    } catch (const GarageGenError& e) {
        std::cerr << "garage_gen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

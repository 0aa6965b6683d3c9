// crude-courier: the game. Until the window is built it runs headless.

#include <iostream>

#include "app/game/options.h"
#include "app/game/session.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "crude-courier: " << error << "\n" << usageText();
        return 2;
    }
    if (options->help) {
        std::cout << usageText();
        return 0;
    }
    try {
        GameSession session(*options);
        if (!options->script.empty()) return session.runScript(options->script, std::cout);
        return session.runHeadless(options->seconds, std::cout);
    } catch (const std::exception& e) {
        std::cerr << "crude-courier: " << e.what() << "\n";
        return 1;
    }
}

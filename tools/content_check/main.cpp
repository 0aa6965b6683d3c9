// content_check: checks every operation the content folder names (bindings in scenes and
// prefabs, animation events) against the game's registered types, the level controller's data,
// the vehicle templates, the tags, and the levels' routes and props on the ground (see
// content_checker.h). Prints each problem as "file: level N / object path: message", then a
// summary, and exits 1 when there is any.
//
//     content_check [CONTENT_DIR]    (default: the source tree's content folder)

#include <exception>
#include <iostream>
#include <string>

#include "app/game/game_types.h"
#include "platform/core/log.h"
#include "tools/content_check/content_checker.h"

#ifndef CC_CONTENT_DIR
#define CC_CONTENT_DIR "content"
#endif

static std::string count(int n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: content_check [CONTENT_DIR]\n";
        return 2;
    }
    try {
        platform::log::setStderrEnabled(false);
        registerGameTypes();
        ContentChecker checker(argc == 2 ? argv[1] : CC_CONTENT_DIR);
        const std::vector<ContentProblem> problems = checker.run();
        for (const ContentProblem& p : problems) std::cout << p.text() << "\n";
        for (const std::string& note : checker.notes) std::cout << "note: " << note << "\n";
        for (const std::string& w : checker.warnings) std::cout << "warning: " << w << "\n";
        std::cout << "content check: " << count(checker.scenes, "scene") << ", " << count(checker.prefabs, "prefab")
                  << ", " << count(checker.controllers, "animator controller") << " in use, "
                  << count(checker.levels, "level") << " driven, " << count(checker.objects, "drawn object")
                  << " on the ground, " << count(checker.checks, "check") << "; "
                  << count(static_cast<int>(problems.size()), "problem") << "\n";
        return problems.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "content_check: " << e.what() << "\n";
        return 2;
    }
}

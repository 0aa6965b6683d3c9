/*
 * Finds the includes that break the layering of the source tree. breaches walks platform/ and app/
 * under a root, includesOf pulls the include lines out of each source file, and breach judges them
 * one at a time. The judgement turns both paths into module names, the names into level numbers,
 * and compares the numbers. Paths must be relative to the root and use forward slashes, since the
 * modules are cut out of them as text.
 */
#include "tests/layering/include_rules.h"

#include <algorithm>
#include <fstream>

namespace layering {

namespace fs = std::filesystem;

namespace {

// All of these share level 3, so none may include another. A new folder under platform/ has to be
// entered here or in levelOf; until then its files are reported for each include they contain.
constexpr std::string_view kMiddle[] = {"physics", "animation", "render", "ui", "audio", "store", "net", "system"};

// Without a slash, find gives npos and the whole path comes back: "SDL.h" stays "SDL.h".
std::string_view firstPart(std::string_view path) { return path.substr(0, path.find('/')); }

// substr cuts at the end of s, so an s shorter than the prefix compares unequal instead of reading
// past it.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string_view fileName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool namesSdl(std::string_view include) {
    if (startsWith(firstPart(include), "SDL")) return true;  // SDL.h, SDL_events.h, SDL2/SDL.h
    return startsWith(include, "platform/") && startsWith(fileName(include), "sdl_");
}

// "core, scene, input" for the modules below `level`.
std::string below(int level) {
    // Indexed by level, so the order must match levelOf. Four names are enough, as the highest
    // level is 4 and a module's own level is not listed.
    static const char* kNames[] = {"core", "scene", "input", "the middle modules"};
    std::string out;
    for (int k = 0; k < level; ++k) out += std::string(k == 0 ? "" : ", ") + kNames[k];
    return out;
}

}  // namespace

std::string moduleOf(std::string_view path) {
    if (startsWith(path, "app/")) return "app";
    if (!startsWith(path, "platform/")) return "";
    // 9 is the length of "platform/".
    std::string_view rest = path.substr(9);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return "";  // platform/CMakeLists.txt and the like
    std::string_view first = rest.substr(0, slash);
    // Below packages the next folder counts too: "platform/packages/joystick/j.h" gives
    // "packages/joystick". A file lying directly in packages/ belongs to no module.
    if (first != "packages") return std::string(first);
    rest = rest.substr(slash + 1);
    const size_t next = rest.find('/');
    if (next == std::string_view::npos) return "";
    return "packages/" + std::string(rest.substr(0, next));
}

int levelOf(std::string_view module) {
    if (module == "core") return 0;
    if (module == "scene") return 1;
    if (module == "input") return 2;
    if (std::find(std::begin(kMiddle), std::end(kMiddle), module) != std::end(kMiddle)) return 3;
    // The size check asks for a name after the nine characters of "packages/". Packages share one
    // level, so they cannot include each other.
    if (startsWith(module, "packages/") && module.size() > 9) return 4;
    return -1;
}

std::string breach(std::string_view from, std::string_view include, bool angled,
                   const std::set<std::string, std::less<>>& gameFolders) {
    const std::string fromModule = moduleOf(from);
    // Has to come before the level check: levelOf does not know "app" and would have it reported
    // as no module.
    if (fromModule == "app")
        return namesSdl(include) ? "app/ uses no SDL header: SDL stays behind platform/" : "";
    if (fromModule.empty()) return "";  // tests, tools and the game follow other rules
    const int fromLevel = levelOf(fromModule);
    if (fromLevel < 0) return "platform/" + fromModule + " is no module of the layering";

    const std::string_view first = firstPart(include);
    if (first != "platform") {
        // Angled includes and quoted names whose first folder is not a game folder pass, which
        // lets platform/ use system and library headers.
        if (!angled && gameFolders.count(first))
            return "platform/ never includes the game or anything else outside it (" + std::string(first) + "/)";
        return "";
    }
    const std::string toModule = moduleOf(include);
    // Tested before the levels, because a module's own level equals itself and would be refused
    // below.
    if (toModule == fromModule) return "";
    const int toLevel = levelOf(toModule);
    if (toLevel < 0) return "platform/" + (toModule.empty() ? std::string(include) : toModule) + " is no module of the layering";
    if (toLevel < fromLevel) return "";
    return fromModule + " may include only " + (fromLevel == 0 ? "" : below(fromLevel) + " and ") + "itself, not " + toModule +
           (toLevel == fromLevel ? " (its own level)" : " (a level above)");
}

std::vector<IncludeLine> includesOf(const fs::path& file) {
    std::vector<IncludeLine> out;
    std::ifstream in(file);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        // Counted before any of the skips below, so the number is the line's place in the file,
        // starting at 1.
        ++line;
        // #include "x" or <x>, with any spaces around the '#'.
        std::string_view rest = text;
        // On a blank rest the search gives npos; the min turns that into the full length, leaving
        // rest empty.
        auto skipSpaces = [&] { rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size())); };
        skipSpaces();
        if (!startsWith(rest, "#")) continue;
        rest.remove_prefix(1);
        skipSpaces();
        if (!startsWith(rest, "include")) continue;
        rest.remove_prefix(7);
        skipSpaces();
        if (rest.empty() || (rest[0] != '"' && rest[0] != '<')) continue;
        const bool angled = rest[0] == '<';
        // Starts behind the opening mark. For "c.h" in quotes the closing one is at 4, and the
        // target is the 3 characters from 1.
        const size_t end = rest.find(angled ? '>' : '"', 1);
        if (end == std::string_view::npos) continue;
        out.push_back({line, std::string(rest.substr(1, end - 1)), angled});
    }
    return out;
}

std::vector<std::string> breaches(const fs::path& root) {
    std::set<std::string, std::less<>> gameFolders;
    for (const fs::directory_entry& e : fs::directory_iterator(root)) {
        const std::string name = e.path().filename().string();
        if (e.is_directory() && name != "platform" && name[0] != '.') gameFolders.insert(name);
    }
    std::vector<std::string> out;
    for (const char* top : {"platform", "app"}) {
        if (!fs::is_directory(root / top)) continue;
        std::vector<fs::path> files;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(e.path());
        }
        // Directory iteration has no fixed order; sorting keeps the report the same from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string from = file.lexically_relative(root).generic_string();
            for (const IncludeLine& inc : includesOf(file)) {
                // Judged and reported names may differ: from platform/ui/c.h,
                // "../packages/joystick/j.h" is judged as platform/packages/joystick/j.h but
                // reported as written.
                std::string target = inc.target;
                // A quoted name found next to the including file means that file.
                if (!inc.angled && fs::exists(file.parent_path() / target))
                    target = (file.parent_path() / target).lexically_normal().lexically_relative(root).generic_string();
                const std::string why = breach(from, target, inc.angled, gameFolders);
                if (!why.empty())
                    out.push_back(from + ":" + std::to_string(inc.line) + ": includes " + inc.target + ": " + why);
            }
        }
    }
    return out;
}

}  // namespace layering

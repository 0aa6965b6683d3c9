#include "app/scenario/script.h"

#include <sstream>
#include <stdexcept>

#include "platform/scene/content_files.h"
#include "platform/scene/scene_error.h"

namespace scenario {

namespace {
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}
}  // namespace

Script Script::fromText(std::string file, const std::string& text) {
    Script script;
    script.file = std::move(file);
    // Some editors start a file with a byte order mark; it is not part of the first command.
    const bool bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
    std::istringstream in(bom ? text.substr(3) : text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string t = trim(raw);
        if (t.empty() || t[0] == '#') continue;
        script.lines.push_back({number, std::move(t)});
    }
    return script;
}

Script Script::load(const std::string& file) {
    // A folder or a file that fails half way is an error, not an empty script that passes.
    try {
        return fromText(file, platform::readWholeFile(file, file));
    } catch (const platform::SceneError& e) {
        throw std::runtime_error(std::string("scenario ") + e.what());
    }
}

}  // namespace scenario

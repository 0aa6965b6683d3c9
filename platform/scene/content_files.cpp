#include "platform/scene/content_files.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/scene/scene_error.h"

namespace platform {

ContentFiles::ContentFiles(std::filesystem::path root) : root_(std::move(root)) {}

ContentFiles::~ContentFiles() = default;

std::filesystem::path ContentFiles::resolve(const std::string& relative) const {
    const std::filesystem::path p(relative);
    if (relative.empty() || p.is_absolute() || p.has_root_name())
        throw SceneError("'" + relative + "' is not a path inside the content folder");
    for (const auto& part : p)
        if (part == "..") throw SceneError("'" + relative + "' leaves the content folder");
    return root_ / p;
}

namespace {
std::string lineAndColumn(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t k = 0; k < offset && k < text.size(); ++k) {
        if (text[k] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
}  // namespace

std::shared_ptr<const nlohmann::json> ContentFiles::json(const std::string& relative, bool keep) {
    {
        std::lock_guard lock(mutex_);
        auto it = cache_.find(relative);
        if (it != cache_.end()) return it->second;
    }
    const std::filesystem::path file = resolve(relative);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(relative + ": cannot read the file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    auto doc = std::make_shared<nlohmann::json>();
    try {
        *doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // nlohmann's message starts with "[json.exception.parse_error.101] parse error at ...".
        if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
        throw SceneError(relative + ": invalid JSON at " + lineAndColumn(text, e.byte ? e.byte - 1 : 0) +
                         ": " + what);
    }
    if (!keep) return doc;
    std::lock_guard lock(mutex_);
    cache_[relative] = doc;
    return doc;
}

void ContentFiles::forget(const std::string& relative) {
    std::lock_guard lock(mutex_);
    cache_.erase(relative);
}

}  // namespace platform

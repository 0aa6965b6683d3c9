#include "platform/scene/content_files.h"

#include <fstream>
#include <sstream>

#include "platform/scene/json_tree.h"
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

std::shared_ptr<const JsonDocument> ContentFiles::json(const std::string& relative, bool keep) {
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
    std::shared_ptr<const JsonDocument> doc;
    try {
        doc = JsonDocument::parse(buffer.str());
    } catch (const std::runtime_error& e) {
        throw SceneError(relative + ": " + e.what());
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

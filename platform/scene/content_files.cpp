/*
 * Turns a path relative to the content folder into bytes or a parsed JSON document. Requests pass
 * through resolve, which confines the path, then the plain file reader, then the JSON parser. The
 * reader reports failure by return value, and the wrappers above it turn that into a SceneError
 * carrying the file's name. The mutex guards only the map of parsed documents.
 */
#include "platform/scene/content_files.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"

namespace platform {

ContentFiles::ContentFiles(std::filesystem::path root) : root_(std::move(root)) {}

ContentFiles::~ContentFiles() = default;

std::filesystem::path ContentFiles::resolve(const std::string& relative) const {
    const std::filesystem::path p(relative);
    if (relative.empty() || p.is_absolute() || p.has_root_name())
        throw SceneError("'" + relative + "' is not a path inside the content folder");
    // The test is made on whole path components, so "a..b/x.json" passes while "a/../x.json" is
    // refused even though it would stay inside.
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
    // Reading and parsing happen outside the lock, so two threads may parse one file at the same
    // time; the later one replaces the cached document, and shared ownership keeps the earlier one
    // alive for its holder.
    const std::string text = readContentFile(*this, relative);
    std::shared_ptr<const JsonDocument> doc;
    try {
        doc = JsonDocument::parse(text);
    } catch (const std::runtime_error& e) {
        throw SceneError(relative + ": " + e.what());
    }
    if (!keep) return doc;
    std::lock_guard lock(mutex_);
    cache_[relative] = doc;
    return doc;
}

std::string readContentFile(const ContentFiles& files, const std::string& relative) {
    return readWholeFile(files.resolve(relative), relative);
}

bool tryReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& why) {
    namespace fs = std::filesystem;
    auto fail = [&](std::string reason) {
        why = std::move(reason);
        return false;
    };
    bytes.clear();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Tested before ec, which may also be set for a missing file, so that this case gets the plain
    // message.
    if (status.type() == fs::file_type::not_found) return fail("there is no such file");
    if (ec) return fail(ec.message());
    if (status.type() == fs::file_type::directory) return fail("it is a directory");
    if (status.type() != fs::file_type::regular) return fail("it is not a regular file");
    // C stdio rather than a stream: libstdc++'s file streams throw from deep inside a read that
    // fails (EISDIR, EIO), whatever their exception mask says.
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) return fail(std::generic_category().message(errno));
    char buffer[64 * 1024];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, in.get());
        bytes.append(buffer, n);
        // A full buffer means there may be more. A file of exactly 65536 bytes takes a second
        // read, which returns 0 and ends the loop.
        if (n == sizeof buffer) continue;
        if (std::ferror(in.get())) {
            // Saved first, since building the message could change errno.
            const int error = errno;
            return fail("the read failed after " + std::to_string(bytes.size()) + " bytes: " +
                        std::generic_category().message(error));
        }
        return true;
    }
}

std::string readWholeFile(const std::filesystem::path& file, const std::string& name) {
    std::string bytes, why;
    if (!tryReadWholeFile(file, bytes, why)) throw SceneError(name + ": cannot read the file: " + why);
    return bytes;
}

void ContentFiles::forget(const std::string& relative) {
    std::lock_guard lock(mutex_);
    cache_.erase(relative);
}

}  // namespace platform

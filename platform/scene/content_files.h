#pragma once
// ContentFiles: reads the game's data files below the content folder and keeps the parsed
// JSON of each. Safe to use from a loader thread. Every read of a content file goes through
// readContentFile, so that whatever is wrong with the file is a SceneError naming it.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>


namespace platform {

class JsonDocument;

class ContentFiles {
public:
    explicit ContentFiles(std::filesystem::path root);
    ~ContentFiles();

    const std::filesystem::path& root() const { return root_; }
    // A path relative to the content folder, refused (SceneError) when it is absolute or
    // climbs out of the folder.
    std::filesystem::path resolve(const std::string& relative) const;
    // The parsed JSON of a file, cached; throws SceneError naming the file, with the line and
    // column of a syntax error.
    std::shared_ptr<const JsonDocument> json(const std::string& relative, bool keep = true);
    void forget(const std::string& relative);

private:
    std::filesystem::path root_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const JsonDocument>> cache_;
};

// The bytes of a content file. Throws SceneError "<relative>: cannot read the file: <why>":
// no such file, a directory, not a regular file (a pipe would block the load), no permission,
// or a read that fails part way. The JSON path of the field that named the file is added by
// whoever reads that field.
std::string readContentFile(const ContentFiles& files, const std::string& relative);
// The same for any file, `name` standing for it in the message.
std::string readWholeFile(const std::filesystem::path& file, const std::string& name);
// The same without throwing: false with the reason in `why` (for files outside the content
// folder whose callers report their own way, such as downloaded pictures).
bool tryReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& why);

}  // namespace platform

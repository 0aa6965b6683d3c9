#pragma once
// DataFiles: the files the game keeps in its persistent data folder (caches, downloads).
//
// Every call names a file by a name relative to the folder: one path segment ("icon_0.png") or
// a relative path of such segments separated by '/' ("promo/icon_0.png"). A segment is 1 to 128
// of the characters A-Z a-z 0-9 . _ - and never starts with a dot (so no "..", no hidden
// files, no clash with the temporary files of a write). Absolute paths, backslashes, NUL, empty
// segments and anything else are refused with an error naming the name; nothing outside the
// folder is ever touched.
//
// Writes are atomic: the data goes to a temporary file in the same folder, is flushed to the
// disk (fsync) and renamed over the old file. A write that fails (a full disk, say) leaves the
// old file as it was, removes the temporary file and reports why. Folders a name needs below
// the data folder are created on write.
//
// Everything is synchronous and meant for small files; calls are safe from any thread as long
// as two threads do not write the same name at once.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

class DataFiles {
public:
    // `folder` is the data folder (platform::dataFolder() in the game); it must exist.
    explicit DataFiles(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }

    // Whether `name` is a name these calls accept; false with the reason in `error` (which
    // names it) otherwise.
    static bool isValidName(std::string_view name, std::string& error);
    // The full path of `name`; empty (with `error`) for a name that is refused.
    std::filesystem::path pathOf(std::string_view name, std::string& error) const;

    // True when `name` is a regular file of the folder; false for a refused name.
    bool exists(std::string_view name) const;

    // The whole file. False with `error` (naming the file) when the name is refused, the file
    // is missing or cannot be read; `out` is then left empty.
    bool readText(std::string_view name, std::string& out, std::string& error) const;
    bool readBytes(std::string_view name, std::vector<uint8_t>& out, std::string& error) const;

    // Replaces the file atomically (see above). False with `error` when the name is refused or
    // the write fails; the old file is then unchanged.
    bool writeText(std::string_view name, std::string_view text, std::string& error) const;
    bool writeBytes(std::string_view name, std::span<const uint8_t> bytes, std::string& error) const;

    // Deletes the file. A file that is not there is no error (true); false with `error` for a
    // refused name or a file that cannot be deleted.
    bool remove(std::string_view name, std::string& error) const;

private:
    bool writeAtomically(std::string_view name, const void* data, size_t size, std::string& error) const;

    std::filesystem::path folder_;
};

}  // namespace platform::net

#include "platform/system/numbered_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

namespace {
// Past this many files in one folder something else is wrong.
constexpr int kMostNumbers = 1000000;
}  // namespace

std::filesystem::path claimNumberedFile(const std::filesystem::path& folder, std::string_view stem,
                                        std::string_view extension, std::string* error) {
    for (int n = 1; n <= kMostNumbers; ++n) {
        std::filesystem::path file = folder / (std::string(stem) + "-" + std::to_string(n) + std::string(extension));
        // Made only when not there yet: a name taken meanwhile goes on to the next number.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return file;
        }
        if (errno == EEXIST) continue;
        if (error) *error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return {};
    }
    if (error)
        *error = "no free name for " + std::string(stem) + "-N" + std::string(extension) + " in " + folder.string();
    return {};
}

std::filesystem::path saveNumberedPng(const std::filesystem::path& folder, std::string_view stem,
                                      const RgbaImage& image, std::string* error) {
    std::filesystem::path file = claimNumberedFile(folder, stem, ".png", error);
    if (file.empty()) return {};
    if (savePng(file, image, error)) return file;
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return {};
}

}  // namespace platform

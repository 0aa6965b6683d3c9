/*
 * Maps checked relative names to files below one folder, and reads, replaces or deletes them. Each
 * operation goes through pathOf(), which calls isValidName() and returns an empty path for a
 * refused name, so the check precedes any file access. Reads load the whole file into the caller's
 * container. Writes fill a uniquely named temporary file, flush it, and only then rename it over
 * the target. Failures come back as false with a message; the only state kept between calls is the
 * folder and a counter for temporary names.
 */
#include "platform/net/data_files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace platform::net {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxSegment = 128;
constexpr size_t kMaxName = 512;

// Compares ASCII ranges directly, so the answer doesn't depend on the locale as isalnum's would.
bool safeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

// The name as it can be shown in a message: control bytes (NUL included) escaped.
std::string shown(std::string_view name) {
    std::string out = "\"";
    // Unsigned matters: as a negative char, a byte from 0x80 up would count as a control byte and
    // index hex out of bounds.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            // The high four bits come first, then the low four: a newline, byte 0x0a, is shown as
            // \x0a.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string errnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

// Loops because write() may take only part of the data: of 100 bytes it may accept 60, and the
// next round offers the other 40. On failure code holds the errno value; on success it is left
// alone. Size 0 succeeds without a call.
bool writeAll(int fd, const uint8_t* data, size_t size, int& code) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal interrupted the call before it wrote anything, so the same bytes are
            // offered again.
            if (errno == EINTR) continue;
            code = errno;
            return false;
        }
        // No progress and no error would loop forever, so it is reported as a full disk.
        if (n == 0) {
            code = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

DataFiles::DataFiles(fs::path folder) : folder_(std::move(folder)) {}

// Checks the whole name first, then each segment between slashes. The specific tests come before
// the character test so that the message gives the precise reason. error is written only on
// refusal.
bool DataFiles::isValidName(std::string_view name, std::string& error) {
    auto refuse = [&](const std::string& why) {
        error = "data file name " + shown(name) + " refused: " + why;
        return false;
    };
    if (name.empty()) return refuse("it is empty");
    if (name.size() > kMaxName) return refuse("it is longer than " + std::to_string(kMaxName) + " characters");
    if (name.find('\0') != std::string_view::npos) return refuse("it holds a NUL");
    if (name.find('\\') != std::string_view::npos) return refuse("it holds a backslash");
    if (name.front() == '/') return refuse("it is an absolute path");
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        // For "promo/icon_0.png" the first segment is "promo" and start moves to 6; the second
        // runs to the end of the name.
        const std::string_view segment =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Catches "a//b" and also "a/", whose last segment is empty.
        if (segment.empty()) return refuse("it has an empty path segment");
        if (segment == "." || segment == "..") return refuse("it steps out of its folder (" + std::string(segment) + ")");
        if (segment.front() == '.') return refuse("a path segment starts with a dot");
        if (segment.size() > kMaxSegment)
            return refuse("a path segment is longer than " + std::to_string(kMaxSegment) + " characters");
        for (char c : segment)
            if (!safeChar(c)) return refuse("it holds a character other than A-Z a-z 0-9 . _ - and /");
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

fs::path DataFiles::pathOf(std::string_view name, std::string& error) const {
    if (!isValidName(name, error)) return {};
    // A valid name is never empty, so neither is this path, and callers can take an empty one as
    // refusal.
    return folder_ / fs::path(std::string(name));
}

bool DataFiles::exists(std::string_view name) const {
    std::string error;
    const fs::path path = pathOf(name, error);
    if (path.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

namespace {

// Shared by text and byte reads; Container needs clear(), resize() and contiguous one-byte
// elements.
template <class Container>
bool readWhole(const fs::path& path, Container& out, std::string& error) {
    out.clear();
    std::error_code ec;
    // Tested before opening, since a folder can open as a stream on some systems and fail only
    // later.
    if (!fs::is_regular_file(path, ec)) {
        error = "cannot read " + path.string() + ": " + (fs::exists(path, ec) ? "not a regular file" : "no such file");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string() + ": " + errnoText(errno);
        return false;
    }
    // The size is taken by seeking to the end; a failed tellg() gives -1, caught below before it
    // is cast to an unsigned size.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) {
        error = "cannot read " + path.string();
        return false;
    }
    out.resize(static_cast<size_t>(size));
    // An empty file succeeds without a read. If the file shrank after it was measured, the read
    // comes up short and the partial content is dropped.
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        out.clear();
        error = "cannot read " + path.string();
        return false;
    }
    return true;
}

}  // namespace

bool DataFiles::readText(std::string_view name, std::string& out, std::string& error) const {
    // Cleared before the name check, so a refused name also leaves out empty.
    out.clear();
    const fs::path path = pathOf(name, error);
    return !path.empty() && readWhole(path, out, error);
}

bool DataFiles::readBytes(std::string_view name, std::vector<uint8_t>& out, std::string& error) const {
    out.clear();
    const fs::path path = pathOf(name, error);
    return !path.empty() && readWhole(path, out, error);
}

bool DataFiles::writeText(std::string_view name, std::string_view text, std::string& error) const {
    return writeAtomically(name, text.data(), text.size(), error);
}

bool DataFiles::writeBytes(std::string_view name, std::span<const uint8_t> bytes, std::string& error) const {
    return writeAtomically(name, bytes.data(), bytes.size(), error);
}

bool DataFiles::writeAtomically(std::string_view name, const void* data, size_t size, std::string& error) const {
    const fs::path path = pathOf(name, error);
    if (path.empty()) return false;
    const fs::path dir = path.parent_path();
    std::error_code ec;
    // An existing folder is no error here, so this can run on each write.
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot write " + path.string() + ": cannot make its folder: " + ec.message();
        return false;
    }
    // A dot name never passes isValidName, so the temporary file is nobody's file.
    static std::atomic<unsigned> counter{0};
    // The same folder keeps the rename within one file system, which atomic replacement needs. The
    // process id separates processes and the counter separates calls within one, giving for
    // example ".icon_0.png.tmp-1234-0".
    const fs::path temp = dir / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter.fetch_add(1)));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path.string() + ": " + errnoText(errno);
        return false;
    }
    int code = 0;
    bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size, code);
    // Flushed before the rename; otherwise a crash could leave the new name pointing at data that
    // never reached the disk.
    if (ok && ::fsync(fd) != 0) ok = false, code = errno;
    // The descriptor is closed even after a failure, but the first error's code is kept. A close
    // error counts, as some file systems report a failed write only here.
    if (::close(fd) != 0 && ok) ok = false, code = errno;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, code = errno;
    if (!ok) {
        ::unlink(temp.c_str());
        error = "cannot write " + path.string() + ": " + errnoText(code) + " (the old file is unchanged)";
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place by now, so a folder that can't be opened doesn't turn the
    // result into a failure.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool DataFiles::remove(std::string_view name, std::string& error) const {
    const fs::path path = pathOf(name, error);
    if (path.empty()) return false;
    std::error_code ec;
    // Tested first so that a folder gets its own message instead of unlink's system-dependent
    // error.
    if (fs::is_directory(path, ec)) {
        error = "cannot delete " + path.string() + ": it is a folder";
        return false;
    }
    // Relies on unlink's own answer for a missing file, so one that disappears just before the
    // call still counts as deleted.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = "cannot delete " + path.string() + ": " + errnoText(errno);
        return false;
    }
    return true;
}

}  // namespace platform::net

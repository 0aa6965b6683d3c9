/*
 * Supplies two identifiers: one is a constant fixed at build time, the other is hashed from the
 * content folder on each call. The folder is listed in full first, then each file's name and bytes
 * go through one running hash.
 */
#include "app/replay/run_identity.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "cc_build_id.h"

namespace replay {

const std::string& buildId() {
    static const std::string id = CC_BUILD_ID;
    return id;
}

namespace {

// FNV-1a, 64 bits: enough to tell two versions of the data apart.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void bytes(const char* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            h ^= static_cast<unsigned char>(p[i]);
            h *= 1099511628211ull;
        }
    }
    void number(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
};

}  // namespace

std::string contentId(const std::filesystem::path& contentDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Names are kept relative to the folder and with forward slashes, so where the folder lies
    // does not enter the hash.
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(contentDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), contentDir, ec).generic_string());
    if (ec) throw std::runtime_error(contentDir.string() + ": cannot read the content folder: " + ec.message());
    // Directory iteration has no set order, and the hash depends on the order.
    std::sort(files.begin(), files.end());
    Hash hash;
    std::vector<char> buf(1 << 16);
    for (const std::string& name : files) {
        hash.bytes(name.data(), name.size());
        // The length closes each name and each file, so the same bytes split differently between
        // them do not feed the same sequence.
        hash.number(name.size());
        std::ifstream in(contentDir / name, std::ios::binary);
        if (!in) throw std::runtime_error((contentDir / name).string() + ": cannot read");
        uint64_t size = 0;
        // The last block falls short and fails the stream, yet its bytes still count: a 70000-byte
        // file comes as 65536 and then 4464.
        while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0) {
            hash.bytes(buf.data(), static_cast<size_t>(in.gcount()));
            size += static_cast<uint64_t>(in.gcount());
        }
        hash.number(size);
    }
    char out[24];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash.h));
    return out;
}

}  // namespace replay

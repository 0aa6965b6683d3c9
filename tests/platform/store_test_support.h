#pragma once
// Shared by the store tests: a fresh folder per test and a log sink that collects errors.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/store.h"

namespace store_test {

namespace fs = std::filesystem;

inline uint32_t bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

inline void writeFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << p;
}

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline fs::path withSuffix(fs::path p, std::string_view suffix) {
    p += suffix;
    return p;
}

// Collects error lines while alive, and keeps the expected errors off the terminal.
class LogCapture {
public:
    LogCapture() {
        platform::log::setStderrEnabled(false);
        token_ = platform::log::addSink([this](platform::log::Level level, std::string_view m) {
            if (level == platform::log::Level::Error) errors.emplace_back(m);
        });
    }
    ~LogCapture() {
        platform::log::removeSink(token_);
        platform::log::setStderrEnabled(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // True if one error line contains every one of the given pieces.
    bool hasError(std::initializer_list<std::string_view> pieces) const {
        for (const std::string& line : errors) {
            bool all = true;
            for (std::string_view piece : pieces) all = all && line.find(piece) != line.npos;
            if (all) return true;
        }
        return false;
    }
    std::string dump() const {
        std::string out;
        for (const std::string& line : errors) out += "  " + line + "\n";
        return out.empty() ? "  (no errors logged)\n" : out;
    }

    std::vector<std::string> errors;

private:
    int token_ = 0;
};

// A fresh folder per test, removed afterwards.
class StoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cc_store_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ / "store.db";
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have made the folder read-only.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    std::unique_ptr<platform::Store> reopen() const { return platform::Store::open(path_); }

    fs::path dir_;
    fs::path path_;
};

}  // namespace store_test

#pragma once
// Shared by the store tests: a fresh folder per test, and the log capture for the errors.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "tests/support/log_capture.h"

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

using testsupport::LogCapture;

// A fresh folder per test, removed afterwards.
class StoreTest : public testing::Test {
protected:
    void SetUp() override {
        // The errors the tests provoke stay off the terminal.
        platform::log::setStderrEnabled(false);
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
        platform::log::setStderrEnabled(true);
    }

    std::unique_ptr<platform::Store> reopen() const { return platform::Store::open(path_); }

    fs::path dir_;
    fs::path path_;
};

}  // namespace store_test

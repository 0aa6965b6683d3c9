// The unprivileged child: it runs without root, permission bits stop it, the folders handed to
// it are its own, and whatever goes wrong in it comes back as a failure of the test.

#include "tests/support/unprivileged.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder of the test's own, as mkdtemp makes it: only its owner may enter.
class UnprivilegedTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cc_unprivileged_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

bool canWrite(const fs::path& file) {
    std::ofstream out(file);
    out << "x";
    return out.good();
}

TEST_F(UnprivilegedTest, TheBodyRunsWithoutRootInAFolderHandedToIt) {
    const fs::path file = dir_ / "inside.txt";
    std::ofstream(file) << "secret";
    fs::permissions(file, fs::perms::none);
    const auto body = [&] {
        EXPECT_NE(::geteuid(), 0u);
        EXPECT_NE(::getuid(), 0u);
        EXPECT_TRUE(canWrite(dir_ / "mine.txt")) << "the folder is the child's";
        EXPECT_FALSE(std::ifstream(file).is_open()) << "a file without read permission stays closed";
    };
    EXPECT_TRUE(testsupport::runUnprivileged(body, {dir_}));
    EXPECT_TRUE(fs::exists(dir_ / "mine.txt"));
}

TEST_F(UnprivilegedTest, AFolderNotHandedOverStaysClosedToARootTest) {
    const bool root = ::geteuid() == 0;
    // Under root the child is someone else; otherwise it is the folder's owner.
    const auto body = [&] { EXPECT_EQ(canWrite(dir_ / "mine.txt"), !root); };
    EXPECT_TRUE(testsupport::runUnprivileged(body));
}

TEST_F(UnprivilegedTest, FailuresInTheBodyComeBackWithTheirPlace) {
    std::cout << "(the failures printed next are the child's, and expected)\n";
    const ::testing::AssertionResult r = testsupport::runUnprivileged([] {
        EXPECT_EQ(1 + 1, 3) << "arithmetic in the child";
        ADD_FAILURE() << "a second one";
    });
    ASSERT_FALSE(r);
    const std::string message = r.message();
    EXPECT_NE(message.find("unprivileged_test.cpp:"), std::string::npos) << message;
    EXPECT_NE(message.find("arithmetic in the child"), std::string::npos) << message;
    EXPECT_NE(message.find("a second one"), std::string::npos) << message;
}

TEST_F(UnprivilegedTest, AnExceptionOrADeathOfTheChildIsAFailure) {
    const ::testing::AssertionResult thrown =
        testsupport::runUnprivileged([] { throw std::runtime_error("no fuel left"); });
    ASSERT_FALSE(thrown);
    EXPECT_NE(std::string(thrown.message()).find("the body threw: no fuel left"), std::string::npos)
        << thrown.message();

    const ::testing::AssertionResult killed = testsupport::runUnprivileged([] { ::kill(::getpid(), SIGKILL); });
    ASSERT_FALSE(killed);
    EXPECT_NE(std::string(killed.message()).find("died of signal 9"), std::string::npos) << killed.message();
}

TEST_F(UnprivilegedTest, APassingBodyLeavesNoFailureBehind) {
    int ranHere = 0;
    EXPECT_TRUE(testsupport::runUnprivileged([&] { ++ranHere; }));
    EXPECT_EQ(ranHere, 0) << "the body ran in the child, not in the test's own process";
}

}  // namespace

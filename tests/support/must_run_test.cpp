// The rule for tests that need something of the machine: skip without it, except on CI.

#include "tests/support/must_run.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// Sets CI for one test and puts back what was there.
class MustRunTest : public testing::Test {
protected:
    void SetUp() override {
        if (const char* ci = std::getenv("CI")) saved_ = ci;
    }
    void TearDown() override {
        if (saved_) ::setenv("CI", saved_->c_str(), 1);
        else ::unsetenv("CI");
    }
    static void setCi(const char* value) {
        if (value) ::setenv("CI", value, 1);
        else ::unsetenv("CI");
    }

private:
    std::optional<std::string> saved_;
};

// What a GL test's set-up does when it gets no context.
void needsADevice() { CC_SKIP_UNLESS_CI("no OpenGL ES 3 context: none here"); }

TEST_F(MustRunTest, OnlyCiTrueMeansCi) {
    struct Case {
        const char* value;
        bool ci;
    };
    for (const Case& c : {Case{"true", true}, Case{"false", false}, Case{"1", false}, Case{"", false},
                          Case{nullptr, false}}) {
        setCi(c.value);
        EXPECT_EQ(testsupport::onCi(), c.ci) << (c.value ? c.value : "(unset)");
    }
}

TEST_F(MustRunTest, OnCiAMissingDeviceFailsTheTest) {
    setCi("true");
    EXPECT_FATAL_FAILURE(needsADevice(), "no OpenGL ES 3 context: none here (CI=true, where this test must run)");
}

TEST_F(MustRunTest, ElsewhereAMissingDeviceSkipsTheTestWithTheReason) {
    setCi(nullptr);
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        needsADevice();
    }
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results.GetTestPartResult(0).skipped());
    const std::string message = results.GetTestPartResult(0).message();
    EXPECT_NE(message.find("no OpenGL ES 3 context: none here"), std::string::npos) << message;
    EXPECT_EQ(message.find("CI=true"), std::string::npos) << message;
}

}  // namespace

#pragma once
// Tests that need something of the machine (an OpenGL ES context, an audio driver) skip with
// the reason when it is missing on a developer's machine. With CI=true a missing one fails the
// test instead: the CI install step provides all of it, so a skip there would hide a fault.
// tests/support/must_run.sh applies the same rule to the shell tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testsupport {

inline bool onCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

}  // namespace testsupport

// Skips the test with the reason, or fails it on CI. Like GTEST_SKIP, it returns from the
// function it is used in (in SetUp, the test body does not run either way).
#define CC_SKIP_UNLESS_CI(reason)                                                          \
    do {                                                                                    \
        if (::testsupport::onCi()) FAIL() << (reason) << " (CI=true, where this test must run)"; \
        GTEST_SKIP() << (reason);                                                           \
    } while (false)

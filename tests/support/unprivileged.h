#pragma once
// Runs part of a test as an unprivileged user, so that permission bits stop reads and writes
// even when the tests run as root (as they do on CI, where root would read and write anything).
//
//   const auto openAsAUser = [&] {
//       auto s = Store::open(path);
//       EXPECT_TRUE(s->file().empty());
//   };
//   EXPECT_TRUE(testsupport::runUnprivileged(openAsAUser, {folder}));
//
// The body runs in a forked child. Under root the child first hands the given paths (and
// everything below them) to user and group 65534 ("nobody") and drops to that user; otherwise
// it keeps the test's own user. The body's EXPECT and ASSERT failures come back to the test as
// one failure that lists them with their files and lines; so do a thrown exception, a crash of
// the child and a failure to drop root.

#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <system_error>

namespace testsupport {

inline constexpr uid_t kUnprivilegedUser = 65534;
inline constexpr gid_t kUnprivilegedGroup = 65534;

namespace detail {

inline void sendAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

inline std::string handOver(const std::filesystem::path& path) {
    std::error_code ec;
    auto chownOne = [](const std::filesystem::path& p) -> std::string {
        if (::lchown(p.c_str(), kUnprivilegedUser, kUnprivilegedGroup) != 0)
            return "cannot hand " + p.string() + " to user 65534: " + std::strerror(errno) + "\n";
        return {};
    };
    std::string problems = chownOne(path);
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) {
        for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            problems += chownOne(it->path());
    }
    if (ec) problems += "cannot walk " + path.string() + ": " + ec.message() + "\n";
    return problems;
}

// In the child: drops root for good. Empty when done, else why not.
inline std::string dropRoot() {
    if (::setgroups(0, nullptr) != 0) return std::string("setgroups: ") + std::strerror(errno);
    if (::setgid(kUnprivilegedGroup) != 0) return std::string("setgid(65534): ") + std::strerror(errno);
    if (::setuid(kUnprivilegedUser) != 0) return std::string("setuid(65534): ") + std::strerror(errno);
    // A process that could get root back has not dropped it.
    if (::setuid(0) == 0 || ::geteuid() == 0) return "root could be taken back after setuid(65534)";
    // Changing the user makes a process undumpable, which would hide /proc/self from the
    // sanitizers' runtime.
    ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    return {};
}

}  // namespace detail

inline ::testing::AssertionResult runUnprivileged(const std::function<void()>& body,
                                                  std::initializer_list<std::filesystem::path> owned = {}) {
    const bool root = ::geteuid() == 0;
    if (root) {
        std::string problems;
        for (const std::filesystem::path& p : owned) problems += detail::handOver(p);
        if (!problems.empty()) return ::testing::AssertionFailure() << problems;
    }
    int report[2];
    if (::pipe(report) != 0) return ::testing::AssertionFailure() << "pipe: " << std::strerror(errno);
    // Buffered output would otherwise be written twice, by the parent and by the child.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return ::testing::AssertionFailure() << "fork: " << std::strerror(errno);
    }
    if (pid == 0) {
        ::close(report[0]);
        if (root) {
            const std::string why = detail::dropRoot();
            if (!why.empty()) {
                detail::sendAll(report[1], "cannot drop root: " + why + "\n");
                ::_exit(2);
            }
        }
        const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
        const int before = result->total_part_count();
        std::string failures;
        try {
            body();
        } catch (const std::exception& e) {
            failures += std::string("the body threw: ") + e.what() + "\n";
        } catch (...) {
            failures += "the body threw something that is not a std::exception\n";
        }
        for (int k = before; k < result->total_part_count(); ++k) {
            const ::testing::TestPartResult& part = result->GetTestPartResult(k);
            if (!part.failed()) continue;
            failures += std::string(part.file_name() ? part.file_name() : "?") + ":" +
                        std::to_string(part.line_number()) + ": " + part.message() + "\n";
        }
        detail::sendAll(report[1], failures);
        std::fflush(stdout);
        std::fflush(stderr);
        // No exit handlers: they belong to the parent (the leak check among them).
        ::_exit(failures.empty() ? 0 : 1);
    }
    ::close(report[1]);
    std::string failures;
    char buffer[4096];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        failures.append(buffer, static_cast<size_t>(n));
    }
    ::close(report[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const char* who = root ? "the child running as user 65534" : "the unprivileged child";
    if (WIFSIGNALED(status))
        return ::testing::AssertionFailure() << who << " died of signal " << WTERMSIG(status) << "\n" << failures;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !failures.empty())
        return ::testing::AssertionFailure() << who << " failed:\n" << failures;
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport

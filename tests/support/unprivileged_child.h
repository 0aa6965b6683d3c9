#pragma once
// Runs part of a test in a forked child that permission bits apply to. As root (as in CI) the
// child first drops to the unprivileged user and group 65534, so a read-only file or folder
// stops its writes as it would a player's game. Assertions do not cross the fork: the body
// returns a text for the parent to check.

#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace testsupport {

inline constexpr unsigned kUnprivilegedId = 65534;

struct ChildReport {
    bool ok = false;   // the body ran to its end in the child
    std::string text;  // what it returned, or what went wrong
};

inline ChildReport runUnprivileged(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return {false, std::string("pipe: ") + std::strerror(errno)};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return {false, std::string("fork: ") + std::strerror(errno)};
    }
    if (pid == 0) {
        ::close(channel[0]);
        auto send = [&](std::string_view text) {
            while (!text.empty()) {
                const ssize_t n = ::write(channel[1], text.data(), text.size());
                if (n <= 0) return;
                text.remove_prefix(static_cast<size_t>(n));
            }
        };
        if (::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0) {
                send(std::string("cannot drop root's privileges: ") + std::strerror(errno));
                ::_exit(3);
            }
            // Changing the user makes a process undumpable, which would hide /proc/self from
            // the sanitizers' runtime.
            ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
        }
        int code = 0;
        try {
            send(body());
        } catch (const std::exception& e) {
            send(std::string("the body threw: ") + e.what());
            code = 4;
        }
        // No exit handlers: the parent's test state must not be torn down twice.
        ::_exit(code);
    }
    ::close(channel[1]);
    ChildReport report;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n > 0) {
            report.text.append(buffer, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    report.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!report.ok)
        report.text += WIFSIGNALED(status) ? "\n(the child died of signal " + std::to_string(WTERMSIG(status)) + ")"
                                           : "\n(the child exited with " + std::to_string(WEXITSTATUS(status)) + ")";
    return report;
}

}  // namespace testsupport

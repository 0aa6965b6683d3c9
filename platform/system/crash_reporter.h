#pragma once
// CrashReporter: when the game dies of a fatal signal it leaves a short report in the data
// folder (the version, the signal, the last log lines, a backtrace) for the player to send in,
// and the next start says where it is, once.
//
// The handler may only do what is safe in a signal handler: the report file is opened at
// start-up (crash-report.new), the log lines are kept in a fixed ring, and the handler only
// write()s, calls backtrace_symbols_fd and rename()s the file to crash-report.txt before the
// signal takes its normal course. A run that ends normally removes crash-report.new again.
//
// An exception that nobody catches is logged (its message ends up in the report) before the
// abort that follows it.
//
// Under AddressSanitizer the sanitizer keeps SIGSEGV, SIGBUS and SIGFPE (its own report is the
// better one); SIGABRT and SIGILL are always ours.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class CrashReporter {
public:
    // Starts watching for this process (once; later calls only move the report to `folder`).
    // False, with one log line, when the report file cannot be opened: the game runs on.
    static bool install(const std::filesystem::path& folder, const std::string& version);
    // A normal end: the prepared report file goes and the handlers are given back.
    static void uninstall();

    // The report a crashed earlier run left in `folder`, moved to crash-report-<n>.txt there so
    // that it is announced only once; nothing when there is none.
    static std::optional<std::filesystem::path> takeEarlierReport(const std::filesystem::path& folder);

    // The name a fatal signal is reported under ("SIGABRT"); "signal" for others.
    static const char* signalName(int signal);
};

}  // namespace platform

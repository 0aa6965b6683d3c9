/*
 * Prepares in advance all that a dying process needs, so that the signal handler has little to do
 * but write. install() opens the pending file, registers keepLine as a log sink and hooks
 * std::terminate and the fatal signals. Log lines then fill a ring, and onFatalSignal writes them
 * through put, putNumber and putTime before it renames the file. The two sides share plain
 * globals, with g_fd telling whether a report is ready. On a later start takeEarlierReport moves
 * the finished report to a numbered name.
 */
#include "platform/system/crash_reporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>
#include <system_error>

#include "platform/core/log.h"
#include "platform/system/numbered_file.h"

#if defined(__SANITIZE_ADDRESS__)
#define CC_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CC_ASAN 1
#endif
#endif

namespace platform {

namespace {

// Both names lie in the same folder, so the handler's rename is one step within one file system. A
// report cut off halfway keeps the .new name, and takeEarlierReport looks only for the .txt one.
constexpr const char* kPending = "crash-report.new";
constexpr const char* kReport = "crash-report.txt";

// Everything the handler reads is plain memory set up before it can run.
constexpr int kLines = 24;
constexpr size_t kLineBytes = 240;
constexpr size_t kPathBytes = 4096;
char g_lines[kLines][kLineBytes];
// Counts lines ever kept, not a slot: the slot is this value modulo kLines. The handler also works
// out from it how many lines there are.
std::atomic<unsigned> g_nextLine{0};
// Orders the writers among themselves. The handler must not take it: the thread it interrupted may
// be holding it, and the process would hang instead of dying.
std::mutex g_linesMutex;
char g_version[64];
char g_pendingPath[kPathBytes];
char g_reportPath[kPathBytes];
// -1 while no report is prepared. Whenever it is 0 or more, g_pendingPath names the file it has
// open.
int g_fd = -1;
int g_sink = -1;
bool g_installed = false;
std::terminate_handler g_previousTerminate = nullptr;

#ifdef CC_ASAN
constexpr int kSignals[] = {SIGABRT, SIGILL};
#else
constexpr int kSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGBUS, SIGFPE};
#endif
// Runs parallel to kSignals: entry i is what uninstall() gives back for kSignals[i].
struct sigaction g_previous[sizeof(kSignals) / sizeof(kSignals[0])];

// Cuts `from` to fit and always terminates it, so size must be at least 1. With size 64 at most 63
// bytes are kept.
void copyInto(char* to, size_t size, std::string_view from) {
    const size_t n = std::min(size - 1, from.size());
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

void keepLine(log::Level level, std::string_view message) {
    if (level == log::Level::Debug) return;
    std::lock_guard lock(g_linesMutex);
    const unsigned slot = g_nextLine.load(std::memory_order_relaxed) % kLines;
    // As the terminal shows them: errors marked.
    std::string_view prefix = level == log::Level::Error ? "error: " : "";
    copyInto(g_lines[slot], kLineBytes, prefix);
    copyInto(g_lines[slot] + prefix.size(), kLineBytes - prefix.size(), message);
    // The count goes up only after the text is complete. The release store pairs with the
    // handler's acquire load, so a counted line is seen with its text.
    g_nextLine.store(g_nextLine.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

void put(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        // write() may take only part of the text, so the loop goes on from where it stopped. On an
        // error the rest is dropped, as the handler has nowhere to report it.
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// Fills the buffer from its end backwards, since the digits come out lowest first. No allocation
// or stdio is involved, so the handler can use it.
void putNumber(int fd, int value) {
    char digits[16];
    int i = sizeof(digits) - 1;
    digits[i] = '\0';
    const bool negative = value < 0;
    // Adding 1 before negating keeps the lowest int in range: -2147483648 becomes 2147483647, and
    // the last 1 is added as unsigned.
    unsigned v = negative ? static_cast<unsigned>(-(value + 1)) + 1 : static_cast<unsigned>(value);
    do {
        digits[--i] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && i > 1);
    if (negative) digits[--i] = '-';
    put(fd, digits + i);
}

// An exception nobody caught: its message is the line the report most needs.
[[noreturn]] void onTerminate() {
    // Null when terminate was called with no exception in flight; then only the abort follows.
    // Logging comes first because the SIGABRT handler copies the ring into the report.
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            log::error(std::string("uncaught exception: ") + x.what());
        } catch (...) {
            log::error("uncaught exception of an unknown type");
        }
    }
    std::abort();
}

// "2026-12-26 07:58:01 UTC" from the clock, by arithmetic alone (gmtime is no signal-safe call).
void putTime(int fd) {
    const long long now = static_cast<long long>(::time(nullptr));
    long long days = now / 86400;
    const long long second = now % 86400;
    // Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar).
    days += 719468;
    // An era is 400 years, or 146097 days. Years are counted from 1 March here, which puts the
    // leap day at the end of a year. For 2026-12-26, day 20813 since 1970 becomes 740281, so era
    // is 5 and dayOfEra 9796.
    const long long era = days / 146097;
    const long long dayOfEra = days - era * 146097;
    // Taking out the leap days first makes the division by 365 exact: (9796 - 6 + 0 - 0) / 365
    // gives year 26, and dayOfYear is then 9796 - 9496 = 300.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months are numbered from March as 0, and five of them in a row span 153 days. Day 300 gives
    // mp = 1502 / 153 = 9, day 300 - 275 + 1 = 26 and month 12.
    const long long mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, hence the 1 added for them.
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    auto two = [fd](int v) {
        if (v < 10) put(fd, "0");
        putNumber(fd, v);
    };
    putNumber(fd, year);
    put(fd, "-");
    two(month);
    put(fd, "-");
    two(day);
    put(fd, " ");
    two(static_cast<int>(second / 3600));
    put(fd, ":");
    two(static_cast<int>(second / 60 % 60));
    put(fd, ":");
    two(static_cast<int>(second % 60));
    put(fd, " UTC");
}

// Runs on whatever thread got the signal, with the program in any state. The signal stays blocked
// until the handler returns, so the raise at the end takes effect only then.
void onFatalSignal(int signal) {
    const int fd = g_fd;
    if (fd >= 0) {
        g_fd = -1;  // a second signal inside the handler writes nothing more
        put(fd, "Crude Courier ");
        put(fd, g_version);
        put(fd, " crashed: ");
        put(fd, CrashReporter::signalName(signal));
        put(fd, " (");
        putNumber(fd, signal);
        put(fd, ") at ");
        putTime(fd);
        put(fd, "\n\nlast log lines:\n");
        const unsigned next = g_nextLine.load(std::memory_order_acquire);
        // Oldest line first: after 30 lines this starts at 6 and runs through slots 6 to 23, then
        // 0 to 5. After 10 lines it starts at 0.
        const unsigned first = next > kLines ? next - kLines : 0;
        for (unsigned k = first; k < next; ++k) {
            put(fd, "  ");
            put(fd, g_lines[k % kLines]);
            put(fd, "\n");
        }
        put(fd, "\nbacktrace:\n");
        void* frames[64];
        const int n = backtrace(frames, 64);
        // Writes the symbols straight to the file; backtrace_symbols would allocate, which may
        // deadlock if the crash happened inside malloc.
        backtrace_symbols_fd(frames, n, fd);
        ::close(fd);
        ::rename(g_pendingPath, g_reportPath);
    }
    // On to what the signal does by default (the exit status says which it was).
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

const char* CrashReporter::signalName(int signal) {
    switch (signal) {
        case SIGABRT: return "SIGABRT";
        case SIGILL: return "SIGILL";
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        default: return "signal";
    }
}

bool CrashReporter::install(const std::filesystem::path& folder, const std::string& version) {
    const std::string pending = (folder / kPending).string(), report = (folder / kReport).string();
    if (pending.size() >= kPathBytes || report.size() >= kPathBytes) {
        log::error("crash reports: the data folder's path is too long: " + folder.string());
        return false;
    }
    // Opened before any global changes, so a failure here leaves an earlier installation as it
    // was.
    const int fd = ::open(pending.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log::error("crash reports: cannot open " + pending + ": " + std::strerror(errno));
        return false;
    }
    if (g_fd >= 0) {
        ::close(g_fd);
        // With the same folder again the old path is the file just opened, and unlinking it would
        // lose the new report. This has to come before g_pendingPath is overwritten.
        if (std::strcmp(g_pendingPath, pending.c_str()) != 0) ::unlink(g_pendingPath);
    }
    copyInto(g_version, sizeof(g_version), version);
    copyInto(g_pendingPath, kPathBytes, pending);
    copyInto(g_reportPath, kPathBytes, report);
    g_fd = fd;
    if (g_installed) return true;
    // backtrace() loads the unwinder the first time: do that now, not inside the handler.
    void* warm[4];
    (void)backtrace(warm, 4);
    g_sink = log::addSink(keepLine);
    g_previousTerminate = std::set_terminate(onTerminate);
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    // Other fatal signals are not blocked while the handler runs; one that arrives then finds g_fd
    // at -1 and goes straight to its default action.
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) sigaction(kSignals[i], &action, &g_previous[i]);
    g_installed = true;
    return true;
}

void CrashReporter::uninstall() {
    if (g_installed) {
        for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
        log::removeSink(g_sink);
        std::set_terminate(g_previousTerminate);
        g_installed = false;
    }
    if (g_fd >= 0) {
        ::close(g_fd);
        g_fd = -1;
        ::unlink(g_pendingPath);
    }
    // The old text stays in the ring but is no longer counted, so a later install() starts with no
    // lines.
    g_nextLine = 0;
}

std::optional<std::filesystem::path> CrashReporter::takeEarlierReport(const std::filesystem::path& folder) {
    const std::filesystem::path report = folder / kReport;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(report, ec)) return std::nullopt;
    std::string error;
    // The claimed name is an empty file that holds the number until the rename replaces it.
    const std::filesystem::path kept = claimNumberedFile(folder, "crash-report", ".txt", &error);
    if (kept.empty()) {
        log::error("crash reports: cannot keep " + report.string() + ": " + error);
        return report;
    }
    std::filesystem::rename(report, kept, ec);
    if (ec) {
        log::error("crash reports: cannot move " + report.string() + ": " + ec.message());
        // Takes the empty placeholder away again. The message is logged first because this call
        // overwrites ec. The report keeps its old name, so the next start finds it again.
        std::filesystem::remove(kept, ec);
        return report;
    }
    return kept;
}

}  // namespace platform

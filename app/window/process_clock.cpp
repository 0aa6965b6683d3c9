/*
 * Measures the process's age from two starting points: a steady clock mark taken in the program,
 * and the kernel's record of when the process began. If the kernel's record cannot be read, only
 * sinceExec is lost and stays -1.
 */
#include "app/window/process_clock.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {
std::chrono::steady_clock::time_point g_main = std::chrono::steady_clock::now();
}

void markMainStarted() { g_main = std::chrono::steady_clock::now(); }

long long startTicksFromStat(const char* line) {
    // The last parenthesis ends the command name, even for a name such as "a) b".
    const char* close = std::strrchr(line, ')');
    if (!close) return -1;
    std::istringstream rest(close + 1);
    // After the command come the state (field 3) and then numbers; the start time is field 22.
    std::string field;
    // Reads twenty fields and keeps only the last one.
    for (int k = 3; k <= 22; ++k)
        if (!(rest >> field)) return -1;
    char* end = nullptr;
    const long long ticks = std::strtoll(field.c_str(), &end, 10);
    return end && *end == 0 && ticks >= 0 ? ticks : -1;
}

ProcessTimes processTimes() {
    ProcessTimes t;
    t.sinceMain = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_main).count();
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    t.epochNanoseconds = static_cast<int64_t>(wall.tv_sec) * 1000000000 + wall.tv_nsec;
    t.sinceExec = -1;
    std::ifstream stat("/proc/self/stat");
    std::string line;
    timespec boot{};
    // The start time counts from boot, so it needs the clock that does too. At 100 ticks a second,
    // 12345 ticks are 123.45 s; with the boot clock at 125.00 the age is 1.55 s.
    if (std::getline(stat, line) && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
        const long long ticks = startTicksFromStat(line.c_str());
        const long hz = sysconf(_SC_CLK_TCK);
        if (ticks >= 0 && hz > 0) t.sinceExec = boot.tv_sec + boot.tv_nsec * 1e-9 - static_cast<double>(ticks) / hz;
    }
    return t;
}

#pragma once
// How long the process has been running, for the start-up measurements.

#include <cstdint>

struct ProcessTimes {
    double sinceMain = 0;      // seconds since markMainStarted()
    double sinceExec = 0;      // seconds since the kernel started the process (to 10 ms), or -1
    int64_t epochNanoseconds = 0;  // now, on the system's wall clock (a script compares it)
};

// main() calls this first.
void markMainStarted();
ProcessTimes processTimes();

// The start time field of a /proc/<pid>/stat line, in clock ticks after boot; -1 when the
// line cannot be read. The command name may hold spaces and parentheses.
long long startTicksFromStat(const char* statLine);

#pragma once
// ProcessPool: runs commands as child processes, at most `jobs` at once, each with its output
// (stdout and stderr) in a file of its own, and ends any that outlive their time limit.

#include <string>
#include <vector>

namespace sweep {

struct ProcessJob {
    std::vector<std::string> argv;  // argv[0] is the program's path
    std::string outputFile;
};

struct ProcessResult {
    int exitCode = -1;   // -1 when it did not exit on its own (a signal, or it could not start)
    int signal = 0;
    bool timedOut = false;
    double wallSeconds = 0;
};

class ProcessPool {
public:
    ProcessPool(int jobs, double timeLimitSeconds) : jobs_(jobs < 1 ? 1 : jobs), limit_(timeLimitSeconds) {}
    // Results in the jobs' order.
    std::vector<ProcessResult> run(const std::vector<ProcessJob>& jobs) const;

private:
    int jobs_;
    double limit_;
};

}  // namespace sweep

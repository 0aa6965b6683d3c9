/*
 * Runs a list of commands as child processes, watched from a single polling loop. Each turn starts
 * jobs until the limit is reached, then collects one ended child without blocking; only when none
 * has ended does it check the running times and nap. An entry in `running` carries its job's
 * index, so a result lands in its job's slot whatever order the children end in.
 */
#include "tools/sweep/process_pool.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace sweep {

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Exit code 127 when the program cannot be started, as a shell says it.
pid_t start(const ProcessJob& job) {
    // The pointers borrow the job's own strings, and the closing null is how execv finds the end
    // of the list.
    std::vector<char*> argv;
    for (const std::string& a : job.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int fd = open(job.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0) dup2(null, STDIN_FILENO);
    // Its own process group, so a timed-out run goes with whatever it started.
    setpgid(0, 0);
    execv(argv[0], argv.data());
    std::perror(argv[0]);
    // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied from
    // the parent, which would otherwise run or be written a second time.
    _exit(127);
}

}  // namespace

std::vector<ProcessResult> ProcessPool::run(const std::vector<ProcessJob>& jobs) const {
    std::vector<ProcessResult> results(jobs.size());
    struct Running {
        pid_t pid;
        size_t job;
        double started;
        bool killed;
    };
    std::vector<Running> running;
    size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < jobs_) {
            const double t = now();
            const pid_t pid = start(jobs[next]);
            if (pid < 0) {
                // No child exists to wait for, so the result is filled in here, with the same code
                // as a program that could not be started.
                results[next].exitCode = 127;
            } else {
                running.push_back({pid, next, t, false});
            }
            ++next;
        }
        int status = 0;
        const pid_t done = waitpid(-1, &status, WNOHANG);
        if (done > 0) {
            for (size_t k = 0; k < running.size(); ++k) {
                if (running[k].pid != done) continue;
                ProcessResult& r = results[running[k].job];
                r.wallSeconds = now() - running[k].started;
                r.timedOut = running[k].killed;
                if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
                if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
                running.erase(running.begin() + static_cast<long>(k));
                break;
            }
            // Goes straight back to fill the free place and collect further children before any
            // nap.
            continue;
        }
        const double t = now();
        for (Running& r : running) {
            if (!r.killed && limit_ > 0 && t - r.started > limit_) {
                // The negative number addresses the whole process group. The second call reaches a
                // child that has not yet made its group. The entry stays in `running` until
                // waitpid collects it, and `killed` then becomes timedOut.
                kill(-r.pid, SIGKILL);
                kill(r.pid, SIGKILL);
                r.killed = true;
            }
        }
        // Children end at their own pace; a short nap keeps this loop off the cores they need.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return results;
}

}  // namespace sweep

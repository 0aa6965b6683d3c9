// sweep: plays every level of a series with the game's autopilot, each level headless in its
// own fresh data folder and recording its input, several at once; prints a table and fails
// on any level not finished within twice its reference game time, keeping those levels'
// input logs and printing the command that replays each.
//
// A C++ program rather than a script: it needs nothing the build does not already have, it
// runs the same on any machine the game builds on, and its parsing is unit-tested like the rest.

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/sweep/autopilot_report.h"
#include "tools/sweep/process_pool.h"
#include "tools/sweep/sweep_report.h"

#ifndef CC_CONTENT_DIR
// Stands in when the build defines no content folder. It is relative, so it is looked up from the
// current directory.
#define CC_CONTENT_DIR "content"
#endif

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: sweep --game PATH [--series 0|1] [--levels A-B] [-j N] [--keep DIR] [--work DIR]\n"
    "             [--content DIR] [--timeout S] [-- GAME-ARGS...]\n"
    "  --game PATH    the game executable (crude-courier)\n"
    "  --series S     the series to play (default 0)\n"
    "  --levels A-B   the levels (default: every level of the content)\n"
    "  -j N           levels played at once (default: the number of cores)\n"
    "  --keep DIR     where failed levels' input logs are kept (default sweep-failed)\n"
    "  --work DIR     the levels' data folders and logs while they run (default: a scratch folder)\n"
    "  --content DIR  the game's content (also handed to the game)\n"
    "  --timeout S    wall seconds after which a level's run is ended (default 900)\n";

// A file that is missing, does not parse or has no "levels" key makes the JSON library throw. All
// of these end in the catch, which fills `error` and returns 0, the value main takes as failure.
int levelCount(const fs::path& content, std::string& error) {
    std::ifstream in(content / "levels" / "missions.json");
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        return static_cast<int>(j.at("levels").size());
    } catch (const std::exception& e) {
        error = (content / "levels" / "missions.json").string() + ": cannot count the levels: " + e.what();
        return 0;
    }
}

// Searches backwards from the last character that is not a line break, so blank lines at the end
// are passed over. In "one\ntwo\n\n" that character is at 6 and the break before it at 3, which
// gives the three characters from 4, "two". Text of nothing but line breaks gives an empty string.
std::string lastLine(const std::string& text) {
    size_t end = text.find_last_not_of("\r\n");
    if (end == std::string::npos) return {};
    const size_t start = text.rfind('\n', end);
    std::string line = text.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start == std::string::npos ? 0 : start + 1));
    if (line.size() > 200) line = line.substr(0, 200) + "...";
    return line;
}

// A file that cannot be opened gives an empty string, which the caller then treats like a run that
// printed nothing.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The cores this process may use (taskset narrows them), not all the machine has.
int usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency may answer 0 when it cannot tell, so the result is held at 1 or more.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Takes the text only if all of it reads as a number within lo and hi; otherwise `out` keeps its
// old value. "12a" is refused because strtol stops at the "a". A number too big for a long comes
// back as the largest long, which the upper bound then refuses.
bool number(const std::string& text, int& out, int lo, int hi) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The test for empty text is needed because strtol leaves `end` on the terminator there, just
    // as it does after a good number.
    if (text.empty() || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// Works in stages: read the arguments, check them, prepare one job per level, run them all, then
// judge, keep logs and report. Returns 0 when every level passed or help was asked for, 1 when a
// level did not pass, and 2 when the sweep could not be set up.
int main(int argc, char** argv) {
    std::string game, keep = "sweep-failed", work, content;
    // A `last` of 0 means that no levels were asked for. --levels cannot produce it, since its
    // numbers start at 1.
    int series = 0, first = 1, last = 0, jobs = usableCores();
    double timeout = 900;
    std::vector<std::string> extra;
    auto fail = [](const std::string& why) {
        std::cerr << "sweep: " << why << "\n" << kUsage;
        return 2;
    };
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        // Steps on to the option's value, or gives null at the end of the arguments. The && in
        // each branch calls it only once the name has matched, so `k` moves for that option alone,
        // and a missing value falls through to the final else.
        auto value = [&]() -> const char* { return k + 1 < argc ? argv[++k] : nullptr; };
        const char* v = nullptr;
        if (a == "--") {
            // Takes everything that is left, even words that look like the sweep's own options,
            // and so ends the outer loop too.
            for (++k; k < argc; ++k) extra.push_back(argv[k]);
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--game" && (v = value())) {
            game = v;
        } else if (a == "--series" && (v = value())) {
            if (!number(v, series, 0, 1)) return fail("--series takes 0 or 1, got '" + std::string(v) + "'");
        } else if (a == "--levels" && (v = value())) {
            const std::string s = v;
            const size_t dash = s.find('-');
            // Without a dash the one number is both ends, so "7" plays level 7 alone. "3-9" splits
            // into 3 and 9, and "-5" is refused because the part before its dash is empty.
            const bool ok = dash == std::string::npos ? number(s, first, 1, 100000) && number(s, last, 1, 100000)
                                                      : number(s.substr(0, dash), first, 1, 100000) &&
                                                            number(s.substr(dash + 1), last, 1, 100000);
            if (!ok || last < first) return fail("--levels takes A-B (1 or more, A <= B), got '" + s + "'");
        } else if (a == "-j" && (v = value())) {
            // The number may stand apart, as in "-j 8", or be joined on, as in "-j8", which the
            // next branch reads from the third character.
            if (!number(v, jobs, 1, 1024)) return fail("-j takes a number of jobs, got '" + std::string(v) + "'");
        } else if (a.rfind("-j", 0) == 0 && a.size() > 2) {
            if (!number(a.substr(2), jobs, 1, 1024)) return fail("-j takes a number of jobs, got '" + a + "'");
        } else if (a == "--keep" && (v = value())) {
            keep = v;
        } else if (a == "--work" && (v = value())) {
            work = v;
        } else if (a == "--content" && (v = value())) {
            content = v;
        } else if (a == "--timeout" && (v = value())) {
            timeout = std::strtod(v, nullptr);
            // Written as a negation so that NaN is refused as well. Text that is no number reads
            // as 0 and is refused with it.
            if (!(timeout > 0)) return fail("--timeout takes seconds, got '" + std::string(v) + "'");
        } else {
            return fail("unknown or incomplete argument '" + a + "'");
        }
    }
    if (game.empty()) return fail("--game is needed");
    std::error_code ec;
    // An absolute path lets the replay command printed at the end work from another directory.
    game = fs::absolute(game, ec).string();
    if (access(game.c_str(), X_OK) != 0) return fail(game + " is not an executable");
    if (jobs < 1) jobs = 1;
    if (last == 0) {
        std::string error;
        // Levels are numbered from 1, so the count is also the last level's number.
        last = levelCount(content.empty() ? fs::path(CC_CONTENT_DIR) : fs::path(content), error);
        if (last == 0) return fail(error);
    }

    bool scratch = false;
    if (work.empty()) {
        std::string pattern = (fs::temp_directory_path() / "sweep-XXXXXX").string();
        // mkdtemp makes the folder and writes its real name over the X's in `pattern`, so the
        // string must be writable and is read only afterwards.
        if (!mkdtemp(pattern.data())) return fail("cannot make a scratch folder");
        work = pattern;
        scratch = true;
    }
    // Every level starts on a data folder nobody has used.
    std::vector<sweep::ProcessJob> processJobs;
    // Runs parallel to `processJobs`: entry k of both, and of the results later, belongs to level
    // first + k. Each pass of the loop must therefore add one entry to both or leave main.
    std::vector<fs::path> folders;
    for (int level = first; level <= last; ++level) {
        const fs::path folder = fs::path(work) / ("series" + std::to_string(series) + "-level" + std::to_string(level));
        // A folder given with --work may hold an earlier sweep's files. They are cleared so that
        // an old input.log or output is not taken for this run's.
        fs::remove_all(folder, ec);
        fs::create_directories(folder, ec);
        if (ec) return fail(folder.string() + ": " + ec.message());
        std::vector<std::string> args = {game, "--headless", "--autopilot", "--level", std::to_string(level), "--series",
                                         std::to_string(series), "--record", (folder / "input.log").string(),
                                         "--data-dir", (folder / "data").string()};
        if (!content.empty()) args.insert(args.end(), {"--content", content});
        // The arguments after "--" come last, behind the ones the sweep sets itself.
        args.insert(args.end(), extra.begin(), extra.end());
        processJobs.push_back({args, (folder / "output.txt").string()});
        folders.push_back(folder);
    }

    const auto started = std::chrono::steady_clock::now();
    // Blocks until every level's process has ended, so the output files read below are no longer
    // being written by those processes.
    const std::vector<sweep::ProcessResult> results = sweep::ProcessPool(jobs, timeout).run(processJobs);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::vector<sweep::LevelRun> runs;
    for (size_t k = 0; k < results.size(); ++k) {
        sweep::LevelRun run;
        run.level = first + static_cast<int>(k);
        run.exitCode = results[k].exitCode;
        run.signal = results[k].signal;
        run.timedOut = results[k].timedOut;
        run.wallSeconds = results[k].wallSeconds;
        const std::string output = readFile(folders[k] / "output.txt");
        run.report = sweep::findAutopilotReport(output);
        run.lastOutput = lastLine(output);
        // The name depends only on series and level, so each sweep finds and replaces what the one
        // before left for the same level.
        const fs::path kept = fs::absolute(keep, ec) / ("series" + std::to_string(series) + "-level" +
                                                       std::to_string(run.level) + ".log");
        // The folder shows the last sweep: a level that passes now leaves no old log behind.
        fs::remove(kept, ec);
        fs::remove(kept.string() + ".output.txt", ec);
        if (!sweep::passed(run) && fs::exists(folders[k] / "input.log")) {
            fs::create_directories(keep, ec);
            fs::copy_file(folders[k] / "input.log", kept, fs::copy_options::overwrite_existing, ec);
            // Set only once the log has been copied, because the report prints this path in the
            // replay command.
            if (!ec) run.keptLog = kept.string();
            // Its output too: the game's own words on what went wrong.
            fs::copy_file(folders[k] / "output.txt", kept.string() + ".output.txt", fs::copy_options::overwrite_existing, ec);
        }
        runs.push_back(std::move(run));
    }
    sweep::printSweepReport(std::cout, runs, series, wall, jobs, game);
    // Only a folder made here is removed; one given with --work stays, outputs and all. The logs
    // to keep were copied out in the loop above, so this has to come after it.
    if (scratch) fs::remove_all(work, ec);
    for (const sweep::LevelRun& run : runs)
        if (!sweep::passed(run)) return 1;
    return 0;
}

// crude-courier: the game. In a window by default; --headless (or --script) runs it without
// one, and without a display it says so and runs headless.

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/autopilot/autopilot_session.h"
#include "app/game/content_folder.h"
#include "app/game/crash_notice.h"
#include "app/game/level_choice.h"
#include "app/game/options.h"
#include "app/game/replay_choice.h"
#include "app/game/session.h"
#include "app/scenario/script.h"
#include "app/window/process_clock.h"
#include "app/window/windowed_game.h"
#include "platform/core/log.h"
#include "platform/system/crash_reporter.h"
#include "platform/system/data_folder.h"

#ifndef CC_VERSION
#define CC_VERSION "unknown"
#endif

namespace {

// Reports a crash of this run, and passes on the one an earlier run left. A data folder that
// cannot be opened is the session's to report.
struct CrashWatch {
    explicit CrashWatch(const std::string& dataDir) {
        try {
            const std::filesystem::path folder = platform::openDataFolder(dataDir);
            CrashNotice::setEarlierReport(platform::CrashReporter::takeEarlierReport(folder));
            platform::CrashReporter::install(folder, CC_VERSION);
        } catch (const std::exception&) {
        }
    }
    ~CrashWatch() { platform::CrashReporter::uninstall(); }
    CrashWatch(const CrashWatch&) = delete;
    CrashWatch& operator=(const CrashWatch&) = delete;
};

}  // namespace

int main(int argc, char** argv) {
    markMainStarted();
    std::string error;
    auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "crude-courier: " << error << "\n" << usageText();
        return 2;
    }
    if (options->help) {
        std::cout << usageText();
        return 0;
    }
    platform::log::setOutputLevel(options->logLevel);
    // A missing or broken content folder is said once, naming the folder and the file, before
    // anything is opened.
    if (!checkContentFolder(GameSession::contentDir(*options), error)) {
        std::cerr << "crude-courier: cannot start: " << error << "\n";
        return 1;
    }
    // A log of another build, level or content is refused before anything is opened.
    std::filesystem::path scratch;
    if (!options->replay.empty()) {
        if (applyReplayLog(*options, error) == ReplayChoice::Refused) {
            std::cerr << "crude-courier: " << error << "\n";
            return 2;
        }
        // The recorded run began on its own data; a replay plays on a folder of its own unless told.
        if (options->dataDir.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "crude-courier-replay-XXXXXX").string();
            if (!mkdtemp(pattern.data())) {
                std::cerr << "crude-courier: cannot make a scratch data folder for the replay\n";
                return 1;
            }
            scratch = pattern;
            options->dataDir = pattern;
        }
    }
    struct RemoveScratch {
        std::filesystem::path& dir;
        ~RemoveScratch() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    } removeScratch{scratch};
    // The chosen level is checked against the content before the data folder is opened: a
    // refused choice leaves the store as it was.
    switch (checkLevelChoice(*options, GameSession::contentDir(*options), error)) {
        case LevelChoiceCheck::Fine: break;
        case LevelChoiceCheck::Refused: std::cerr << "crude-courier: " << error << "\n"; return 2;
        case LevelChoiceCheck::ContentBroken: std::cerr << "crude-courier: " << error << "\n"; return 1;
    }
    // The script is read before anything is opened: a script that cannot run changes nothing.
    scenario::Script script;
    if (!options->script.empty()) {
        try {
            script = scenario::Script::load(options->script);
        } catch (const std::exception& e) {
            std::cerr << "crude-courier: " << e.what() << "\n";
            return 2;
        }
    }
    CrashWatch crashWatch(options->dataDir);
    try {
        if (!options->headless) {
            std::string why;
            const int code = runWindowed(*options, std::cout, std::cerr, why,
                                         options->scriptInWindow && options->replay.empty() ? &script : nullptr);
            if (code != kNoWindowExitCode) return code;
            if (options->scriptInWindow) {
                std::cerr << "crude-courier: " << why << "; --window needs a window\n";
                return code;
            }
            // A picture cannot be had without a window; anything else can still run. Either
            // way this is said once: no display is a normal case, not an error.
            if (!options->screenshot.empty()) {
                std::cerr << "crude-courier: " << why << "; a screenshot needs a window\n";
                return code;
            }
            std::cerr << "crude-courier: " << why << "; running headless (--headless skips the window)\n";
            options->headless = true;
        }
        // A replay's pointers land on a screen of the recorded size.
        GameSession session = options->replay.empty() ? GameSession(*options)
                                                      : GameSession(*options, nullptr, options->width, options->height);
        if (!options->replay.empty()) return session.runReplay(std::cout);
        int code = 0;
        if (!options->script.empty()) {
            // A recorded script starts where its replay will: in the chosen level.
            if (!options->record.empty()) session.loadFirstScene();
            code = session.runScript(script, std::cout);
        } else if (options->autopilot) {
            code = autopilot::runHeadless(session, *options, std::cout);
        } else {
            code = session.runHeadless(options->seconds, std::cout);
        }
        session.finishRecording(std::cout);
        return code;
    } catch (const std::exception& e) {
        std::cerr << "crude-courier: " << e.what() << "\n";
        return 1;
    }
}

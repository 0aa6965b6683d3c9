#pragma once
// The scenario runner: executes a script against the running game, headless, with a fixed
// frame time and a virtual real clock. The command language is documented in docs/scenario.md.

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/scenario/paths.h"
#include "app/scenario/script.h"
#include "app/scenario/text_cursor.h"

namespace platform {
class World;
class SceneManager;
}

namespace scenario {

class Runner {
public:
    // A command's handler reads its arguments from the cursor; it throws ScriptError for a
    // malformed line and calls fail() for an expectation that does not hold.
    using Handler = std::function<void(Runner&, TextCursor&)>;

    Runner(platform::World& world, platform::SceneManager& scenes, std::ostream& out);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Adds or replaces a command (modules wire their own, such as input and press).
    void addCommand(const std::string& name, Handler handler);

    // A run in a window: `afterFrame` draws each frame the script runs (it may throw to stop
    // the script), and `writePicture` keeps the last drawn frame for the `screenshot` command
    // (true when written; else false with the reason). Without them `screenshot` is skipped.
    using PictureWriter = std::function<bool(const std::string& file, std::string& error)>;
    void setWindow(std::function<void()> afterFrame, PictureWriter writePicture);

    // Runs the script. Returns 0 when every expectation held, 1 when some failed, 2 when the
    // script stopped at an error.
    int run(const Script& script);

    // For handlers.
    platform::World& world() { return world_; }
    platform::SceneManager& scenes() { return scenes_; }
    const Paths& paths() const { return paths_; }
    void runFrames(long frames);
    double frameTime() const { return frameTime_; }
    // The script line running now (0 before the first).
    int currentLine() const;
    void fail(const std::string& actual);

private:
    void registerBuiltins();
    void expectCommand(TextCursor& args);

    platform::World& world_;
    platform::SceneManager& scenes_;
    std::ostream& out_;
    Paths paths_;
    std::map<std::string, Handler> commands_;
    double frameTime_ = 1.0 / 60.0;
    std::function<void()> afterFrame_;
    PictureWriter writePicture_;

    struct LogLine {
        bool error;
        std::string text;
    };
    std::vector<LogLine> log_;
    size_t logMark_ = 0;
    int logSink_ = 0;

    const Script* script_ = nullptr;
    const Line* line_ = nullptr;
    int failures_ = 0;
    int checks_ = 0;
    // Per line, so a command that reports several failures counts as one failed expectation.
    bool lineChecked_ = false;
    bool lineFailed_ = false;
};

}  // namespace scenario

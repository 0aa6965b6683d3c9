#pragma once
// GameSession: one run of the game: data folder, log file, store, world and scenes.

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/game/options.h"
#include "platform/render/render_device.h"

namespace platform {
class RenderSystem;
class World;
class SceneManager;
class Input;
class VirtualInput;
class UISystem;
class AudioSystem;
class FrameSubsystem;
}
namespace scenario {
class Runner;
struct Script;
}
namespace replay {
class InputRecorder;
class InputPlayer;
}

class GameSession {
public:
    // A headless session renders one frame in this many.
    static constexpr int kHeadlessDrawInterval = 30;

    // Throws std::runtime_error with a message for the player when the game cannot start
    // (no data folder, an unreadable build list).
    // Draws with `device` into a picture of width x height pixels (the UI's screen size too);
    // without a device (headless) the null device stands in, so rendering runs in scripts too
    // (one frame in kHeadlessDrawInterval).
    explicit GameSession(const Options& options, std::unique_ptr<platform::RenderDevice> device = nullptr,
                         int width = 1280, int height = 720);
    ~GameSession();

    platform::World& world() { return *world_; }
    platform::Input& input() { return *input_; }
    platform::RenderSystem& render() { return *render_; }
    platform::SceneManager& scenes() { return *scenes_; }
    platform::UISystem& ui() { return *ui_; }
    platform::AudioSystem& audio() { return *audio_; }

    // Runs a scenario script; the runner's exit code (2 too when the file cannot be read).
    int runScript(const std::string& file, std::ostream& out);
    // `prepare` sets the runner up before the first line (a window wires its drawing there).
    int runScript(const scenario::Script& script, std::ostream& out,
                  const std::function<void(scenario::Runner&)>& prepare = {});
    // Loads the start-up scene and runs `seconds` of frames headless, then reports; 2 for
    // seconds outside 0 to kMaxRunSeconds.
    int runHeadless(double seconds, std::ostream& out);

    // --replay's run: the start-up and gameplay scenes, then every recorded frame at its recorded
    // time; 1 when the run leaves the log's steps. Ends with the end state.
    int runReplay(std::ostream& out);
    // The replay of --replay (null without one); the window runs its frames.
    replay::InputPlayer* player() { return player_.get(); }
    // Writes the rest of --record's log, then the end state; nothing without --record.
    void finishRecording(std::ostream& out);
    // "end state: frame N, game time T, vehicle at (x, y, z)", the floats in full precision,
    // so a replay can be compared with its recording as text.
    std::string endState() const;

    // Loads the first scene: --scene's (a build-list name or index), else index 0; when the
    // options chose a level (and no --scene), the start-up scene and then the gameplay scene,
    // so that the start-up services are there to be kept alive. Throws SceneError.
    void loadFirstScene();
    // The picture and the UI's screen take this size in pixels.
    void resizeScreen(int width, int height);

    // The content folder without --content (content_folder.h: the build's or the installed one).
    static std::filesystem::path defaultContentDir();
    // --content's folder, else the default.
    static std::filesystem::path contentDir(const Options& options);

private:
    std::unique_ptr<platform::World> world_;
    // Input polls first in each frame; the virtual axes and buttons read it.
    std::unique_ptr<platform::Input> input_;
    // Routes pointers after the input poll and feeds the virtual axes before their poll
    // (headless: a 1280x720 screen).
    std::unique_ptr<platform::UISystem> ui_;
    std::unique_ptr<platform::VirtualInput> virtualInput_;
    // Silent when headless or when no audio device opens.
    std::unique_ptr<platform::AudioSystem> audio_;
    std::unique_ptr<platform::SceneManager> scenes_;
    // Follows Application::SetQualityLevel.
    std::unique_ptr<platform::RenderSystem> render_;
    std::filesystem::path content_;
    // Says so when the previous run crashed.
    std::unique_ptr<platform::FrameSubsystem> crashNotice_;
    std::unique_ptr<replay::InputRecorder> recorder_;
    std::unique_ptr<replay::InputPlayer> player_;
    std::string firstScene_;
    bool toGameplay_ = false;
};

#include "app/window/windowed_game.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "app/autopilot/autopilot.h"
#include "app/game/session.h"
#include "app/scenario/runner.h"
#include "app/replay/input_player.h"
#include "app/scenario/script.h"
#include "app/window/event_router.h"
#include "app/window/frame_loop.h"
#include "app/window/frame_time_log.h"
#include "app/window/frame_pacer.h"
#include "app/window/process_clock.h"
#include "app/window/ui_bridge.h"
#include "platform/audio/alsa_messages.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/gles_device.h"
#include "platform/render/picture_requests.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/system/application.h"
#include "platform/system/data_folder.h"
#include "platform/system/device_subsystems.h"
#include "platform/system/event_pump.h"
#include "platform/system/numbered_file.h"
#include "platform/system/png_file.h"
#include "platform/system/window.h"
#include "platform/system/window_geometry.h"
#include "platform/ui/ui_system.h"
#include "progress/prefs_manager.h"

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

platform::RgbaImage pictureOf(platform::RenderSystem& render) {
    platform::RgbaImage image;
    image.width = render.width();
    image.height = render.height();
    image.pixels = render.readPixels();
    return image;
}

bool writeScreenshot(platform::RenderSystem& render, const std::filesystem::path& file, std::string& error) {
    return platform::savePng(file, pictureOf(render), &error);
}

// The frame as <stem>-<n>.png in the data folder, n the first not taken yet; one log line.
void keepPicture(platform::RenderSystem& render, const std::string& stem) {
    std::string error;
    const std::filesystem::path file = platform::saveNumberedPng(platform::dataFolder(), stem, pictureOf(render), &error);
    if (!file.empty())
        platform::log::info(stem + ": " + file.string());
    else
        platform::log::error(stem + ": " + error);
}

// The longest frame of a stretch and the script line that ran it.
struct FrameRecord {
    double longestMs = 0;
    int line = 0;
    void add(double ms, int atLine) {
        if (ms <= longestMs) return;
        longestMs = ms;
        line = atLine;
    }
};

class Game {
public:
    Game(const Options& options, platform::Window& window, std::ostream& out, std::ostream& err)
        : options_(options), window_(window), out_(out), err_(err) {}

    // The script's frames, each drawn and shown as it runs: the player watches what the script
    // does, and closing the window stops the script.
    int runScript(std::unique_ptr<platform::RenderDevice> device, const scenario::Script& script) {
        platform::Application::clearQuitRequest();
        platform::PictureRequests::take();
        const platform::PixelSize size = window_.drawableSize();
        GameSession session(options_, std::move(device), size.width, size.height);
        // The window's mouse and keys go to an input of their own that the game never reads:
        // only the script plays.
        platform::Input windowInput;
        platform::EventPump pump(windowInput);
        UiBridge bridge;
        bool closed = false;
        // The longest frame as the player sees it (the game's frame, the drawing and the swap),
        // and the script line that ran it: a hitch is reported with where it happened.
        // Frames that change the scene (and the first after it) are counted apart: a load is
        // a known pause, a hitch anywhere else is not.
        FrameRecord anyFrame, outsideLoads;
        FrameTimeLog frameTimes(options_.frameTimes);
        int sceneBefore = -1, framesSinceLoad = 2;
        scenario::Runner* running = nullptr;
        auto last = std::chrono::steady_clock::now();
        auto drawFrame = [&] {
            // The window's events are drained so it stays responsive; only a close is heeded.
            pump.drain([&](const platform::SystemEvent& e) {
                if (e.kind == platform::SystemEventKind::Quit) closed = true;
                return !closed;
            }, 0);
            windowInput.pollInput();  // and forgotten
            if (closed) throw std::runtime_error("the window was closed");
            bridge.submit(session.ui().drawList(), session.ui().fonts(), session.render().sprites());
            session.render().present(size.width, size.height);
            window_.swap();
            const auto now = std::chrono::steady_clock::now();
            const double ms = std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
            const int line = running ? running->currentLine() : 0;
            const int scene = session.scenes().activeSceneIndex();
            framesSinceLoad = scene != sceneBefore ? 0 : framesSinceLoad + 1;
            sceneBefore = scene;
            anyFrame.add(ms, line);
            if (framesSinceLoad > 1) outsideLoads.add(ms, line);
            frameTimes.add(line, ms);
        };
        auto writePicture = [&](const std::string& file, std::string& error) {
            const bool written = writeScreenshot(session.render(), file, error);
            last = std::chrono::steady_clock::now();  // writing the file is no frame of the game
            return written;
        };
        int code = 0;
        try {
            // A recorded script starts where its replay will: in the chosen level.
            if (!options_.record.empty()) session.loadFirstScene();
            code = session.runScript(script, out_, [&](scenario::Runner& runner) {
                session.world().setDrawInterval(1);
                running = &runner;
                runner.setWindow(drawFrame, writePicture);
                last = std::chrono::steady_clock::now();
            });
        } catch (const platform::SceneError& e) {
            err_ << "crude-courier: the level did not load: " << e.what() << "\n";
            return 1;
        }
        session.finishRecording(out_);
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(1);
        line << "longest frame: " << anyFrame.longestMs << " ms (line " << anyFrame.line << "); outside scene loads "
             << outsideLoads.longestMs << " ms (line " << outsideLoads.line << ") of " << script.file;
        out_ << line.str() << "\n";
        std::string error;
        if (!frameTimes.write(error)) {
            err_ << "crude-courier: " << error << "\n";
            return code == 0 ? 1 : code;
        }
        return code;
    }

    int run(std::unique_ptr<platform::RenderDevice> device) {
        // A request left over from an earlier run in this process must not end this one.
        platform::Application::clearQuitRequest();
        // Nor are pictures asked for in an earlier (headless) run this one's to keep.
        platform::PictureRequests::take();
        const platform::PixelSize size = window_.drawableSize();
        GameSession session(options_, std::move(device), size.width, size.height);
        platform::log::info("window: " + std::to_string(size.width) + "x" + std::to_string(size.height) + " pixels, " +
                            window_.description() + (window_.vsync() ? ", vsync" : ", no vsync") + ", quality " +
                            std::to_string(platform::Application::qualityLevel()));
        // Apply the app's choice now that the video system can take it (which itself turns the
        // screen saver off when it starts).
        platform::Application::setNeverSleep(platform::Application::neverSleep());
        try {
            session.loadFirstScene();
        } catch (const platform::SceneError& e) {
            err_ << "crude-courier: " << (options_.scene.empty() ? std::string("the start-up scene")
                                                                  : "scene '" + options_.scene + "'")
                 << " did not load: " << e.what() << "\n";
            return 1;
        }

        FrameLoop frames(session.world(), session.input());
        std::unique_ptr<autopilot::Autopilot> pilot;
        if (options_.autopilot)
            pilot = std::make_unique<autopilot::Autopilot>(session.world(), session.ui(), options_.autopilotLimit);
        platform::EventPump pump(session.input());
        EventRouter router(frames);
        UiBridge bridge;
        platform::PixelSize drawable = size, units = window_.windowSize();
        pump.setScreen(units.width, units.height, drawable.width, drawable.height);
        // With vsync asked for, no faster than the display refreshes (60 Hz when it does not say).
        FramePacer pacer(options_.vsync ? 1.0 / window_.refreshRate() : 0.0);
        bool screenshotNow = false;
        int code = 0;
        FrameTimeLog frameTimes(options_.frameTimes);
        double frameStarted = steadySeconds();
        // Reading stops at a quit.
        auto handle = [&](const platform::SystemEvent& e) {
            return !act(router.handle(e, steadySeconds()), screenshotNow);
        };
        frames.start(steadySeconds());
        for (;;) {
            // Halted there is nothing to draw: sleep until the system says something.
            const bool quit = !pump.drain(handle, frames.halted() ? 250 : 0);
            if (quit || platform::Application::quitRequested()) break;
            if (frames.halted()) {
                // Still on screen behind another window: keep showing the last picture.
                if (frames.haltedButVisible()) {
                    session.render().present(drawable.width, drawable.height);
                    window_.swap();
                }
                continue;
            }
            if (!window_.fullscreen()) windowed_ = window_.geometry();

            // Sizes are asked for every frame: resizes, fullscreen and moves to a screen of
            // another density all show here, whatever events they came with.
            const platform::PixelSize pixels = window_.drawableSize(), inUnits = window_.windowSize();
            if (pixels.width > 0 && pixels.height > 0 && !(pixels == drawable && inUnits == units)) {
                if (!(pixels == drawable)) session.resizeScreen(pixels.width, pixels.height);
                drawable = pixels;
                units = inUnits;
                pump.setScreen(units.width, units.height, drawable.width, drawable.height);
            }

            const double wait = pacer.waitBefore(steadySeconds());
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            pacer.frameStarted(steadySeconds());
            if (replay::InputPlayer* player = session.player()) {
                if (player->done() || !player->outOfStep().empty()) break;
                frames.runFrameOf(player->nextFrameTime(), steadySeconds());
            } else {
                frames.runFrame(steadySeconds());
            }
            bridge.submit(session.ui().drawList(), session.ui().fonts(), session.render().sprites());
            session.render().present(drawable.width, drawable.height);
            window_.swap();
            const double shownAt = steadySeconds();
            frameTimes.add(0, (shownAt - frameStarted) * 1000);
            frameStarted = shownAt;
            const int64_t shown = frames.framesRun();
            if (shown == 1) firstFrame();

            if (screenshotNow) {
                screenshotNow = false;
                keepPicture(session.render(), "screenshot");
            }
            // What the game asked to keep of this frame (the photo moment).
            for (const std::string& name : platform::PictureRequests::take()) keepPicture(session.render(), name);
            if (!options_.screenshot.empty() && shown >= options_.screenshotFrames) {
                std::string error;
                if (writeScreenshot(session.render(), options_.screenshot, error)) {
                    out_ << "screenshot: " << options_.screenshot << " (" << session.render().width() << "x"
                         << session.render().height() << ")\n";
                } else {
                    err_ << "crude-courier: " << error << "\n";
                    code = 1;
                }
                break;
            }
            if (options_.secondsGiven && session.world().clock().realtime >= options_.seconds) break;
            if (pilot && pilot->outcome().done()) {
                out_ << autopilot::outcomeLine(PrefsManager::GetCurrentLevel(), PrefsManager::GetLevelMode(),
                                               pilot->outcome())
                     << "\n";
                code = pilot->outcome().finished ? 0 : 1;
                break;
            }
        }
        report(frames, session);
        saveGeometry();
        if (replay::InputPlayer* player = session.player()) {
            out_ << "replayed " << player->framesPlayed() << " frames\n" << session.endState() << std::endl;
            if (!player->outOfStep().empty()) {
                out_ << "the replay left the recorded run at " << player->outOfStep() << "\n";
                code = 1;
            }
        }
        session.finishRecording(out_);
        std::string error;
        if (!frameTimes.write(error)) {
            err_ << "crude-courier: " << error << "\n";
            code = 1;
        }
        return code;
    }

    // The geometry to save when the player never leaves fullscreen: where the window opened;
    // for a window opened fullscreen, the windowed place it was restored to, else its size
    // centred on the primary display (not the display's own size).
    void rememberGeometry(const std::filesystem::path& file, const std::optional<platform::WindowGeometry>& restored) {
        geometryFile_ = file;
        windowed_ = window_.geometry();
        if (!window_.fullscreen()) return;
        const platform::WindowGeometry asked =
            restored ? *restored : platform::WindowGeometry{0, 0, options_.width, options_.height, false, true};
        windowed_ = platform::placeWindow(asked, platform::Window::displayBounds(), options_.width, options_.height);
    }

private:
    // The windowed position and size (a fullscreen window's is the display's), and whether the
    // player left it in fullscreen.
    void saveGeometry() {
        if (geometryFile_.empty()) return;
        platform::WindowGeometry g = windowed_;
        g.fullscreen = window_.fullscreen();
        std::string error;
        if (!platform::saveWindowGeometry(geometryFile_, g, &error)) platform::log::error("window geometry: " + error);
    }

    // True when the window is to close.
    bool act(WindowAction action, bool& screenshotNow) {
        switch (action) {
            case WindowAction::Quit: return true;
            case WindowAction::ToggleFullscreen: window_.toggleFullscreen(); break;
            case WindowAction::Screenshot: screenshotNow = true; break;
            case WindowAction::None: break;
        }
        return false;
    }

    void firstFrame() {
        const ProcessTimes t = processTimes();
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(1);
        line << "first frame: " << t.sinceMain * 1000 << " ms after main, " << t.sinceExec * 1000
             << " ms after the process started; presented at " << t.epochNanoseconds << " ns";
        platform::log::info(line.str());
        if (options_.reportFirstFrame) out_ << line.str() << "\n" << std::flush;
    }

    void report(const FrameLoop& frames, GameSession& session) {
        std::ostringstream line;
        line << "window closed after " << frames.framesRun() << " frames, "
             << static_cast<int>(session.world().clock().realtime * 1000) << " ms of play";
        if (frames.framesHeld() > 0) line << ", " << frames.framesHeld() << " frames held under full-screen ads";
        if (frames.haltsBegun() > 0)
            line << ", " << frames.haltsBegun() << " halts (" << static_cast<int>(frames.haltedSeconds() * 1000)
                 << " ms)";
        platform::log::info(line.str());
    }

    const Options& options_;
    platform::Window& window_;
    std::ostream& out_;
    std::ostream& err_;
    std::filesystem::path geometryFile_;
    platform::WindowGeometry windowed_;
};

// The player's window is opened where they left it; a run that makes pictures or plays a script
// is sized by its command line alone and leaves the saved window as it was.
bool remembersGeometry(const Options& options, const scenario::Script* script) {
    return !script && options.screenshot.empty();
}

}  // namespace

int runWindowed(const Options& options, std::ostream& out, std::ostream& err, std::string& whyNoWindow,
                const scenario::Script* script) {
    platform::WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.fullscreen = options.fullscreen;
    config.vsync = options.vsync;
    std::filesystem::path geometryFile;
    if (remembersGeometry(options, script)) {
        try {
            geometryFile = platform::openDataFolder(options.dataDir) / "window.txt";
        } catch (const std::exception&) {
            // The session says so when it opens the same folder.
        }
        if (!geometryFile.empty() && !options.sizeGiven) config.restore = platform::loadWindowGeometry(geometryFile);
    }
    std::string why;
    std::unique_ptr<platform::Window> window = platform::Window::open(config, &why);
    if (!window) {
        whyNoWindow = why;
        return kNoWindowExitCode;
    }
    auto device = platform::GlesDevice::create(&why);
    if (!device) {
        whyNoWindow = "the renderer does not start on this OpenGL ES context: " + why;
        return kNoWindowExitCode;
    }
    // ALSA's own complaints (no sound card) go to the log, not the terminal, before SDL loads it.
    platform::routeAlsaMessagesToLog();
    platform::DeviceSubsystems subsystems;
    // The session (and its render system) goes before the window's GL context.
    Game game(options, *window, out, err);
    if (!geometryFile.empty()) game.rememberGeometry(geometryFile, config.restore);
    if (script) return game.runScript(std::move(device), *script);
    return game.run(std::move(device));
}

#pragma once
// Command-line options of crude-courier.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/log.h"

// The longest run --seconds asks for: a day is long enough for any test or soak, and more is a
// typing mistake (it would not fit the frame counter either).
inline constexpr double kMaxRunSeconds = 24 * 60 * 60;

struct Options {
    bool headless = false;
    std::string script;       // --script FILE: run a scenario and exit with its result
    bool scriptInWindow = false;  // --window: the script runs in a window, drawing every frame
    std::string dataDir;      // --data-dir DIR: instead of the per-user data folder
    std::string contentDir;   // --content DIR: the game's data files
    double seconds = 5;       // --seconds S: how long a headless run without a script lasts
    bool secondsGiven = false;  // a windowed run ends after --seconds only when it was given
    uint64_t seed = 1;        // --seed N: the random source's seed
    platform::log::Level logLevel = platform::log::Level::Info;  // --log-level: terminal and file
    bool help = false;

    // The window.
    bool fullscreen = false;        // --fullscreen
    bool vsync = true;              // --vsync on|off
    int width = 1280, height = 720; // --size WxH: the window's size in window units
    bool sizeGiven = false;         // --size or --fullscreen was given: the saved window is not used
    std::string screenshot;         // --screenshot FILE: write a PNG after some frames, then exit
    int screenshotFrames = 5;       // --screenshot-frames N
    std::string scene;              // --scene NAME|INDEX: the first scene instead of index 0
    bool reportFirstFrame = false;  // --report-first-frame: print when the first frame was shown
    std::string frameTimes;         // --frame-times FILE: every shown frame's time, written at the end

    // Input logs.
    std::string record;  // --record FILE: write the run's input log to FILE
    std::string replay;  // --replay FILE: play a recorded log back (headless; --window to watch)

    // The level to play, as the menu would hand it over; stored before the first scene loads.
    std::optional<int> level;        // --level N: 1 or more
    std::optional<int> series;       // --series 0|1: ground or winged missions
    std::optional<int> vehicle;      // --vehicle V: an index into the gameplay scene's vehicles
    std::optional<std::string> mode; // --mode free|challange

    // --autopilot: it plays the chosen level and the process exits 0 when it is finished, 1
    // when not; --autopilot-limit S gives up after S seconds of game time instead of twice the
    // level's reference time.
    bool autopilot = false;
    std::optional<double> autopilotLimit;

    // Any of the four given: the run goes to the gameplay scene unless --scene says otherwise.
    bool choosesLevel() const { return level || series || vehicle || mode; }
};

// Parses the arguments; on a bad argument returns nothing and sets `error` to a message that
// names it.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);

const char* usageText();

/*
 * Turns the command line into an Options value, or into one error message and no value.
 * parseOptions works in two steps: a loop takes the arguments one by one and checks each value by
 * itself, then a row of checks looks at combinations, so those do not depend on the order in which
 * the options were typed. Small helpers do the strict number and name parsing. Nothing here opens
 * a file or a scene; whether a vehicle, a log or a folder exists is left to later code.
 */
#include "app/game/options.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

// The limits and defaults in this text are typed in by hand: 86400 stands beside kMaxRunSeconds,
// 64 to 16384 beside parseSize, and 5 seconds, seed 1 and 1280x720 beside the initial values in
// Options. A change to one of those has to be made here too.
const char* usageText() {
    return "usage: crude-courier [--headless] [--script FILE.scn [--window]] [--data-dir DIR] [--content DIR]\n"
           "                     [--seconds S] [--seed N] [--scene NAME|INDEX] [--log-level LEVEL]\n"
           "                     [--fullscreen] [--vsync on|off] [--size WxH]\n"
           "                     [--screenshot FILE.png [--screenshot-frames N]] [--report-first-frame]\n"
           "                     [--frame-times FILE]\n"
           "                     [--level N] [--series 0|1] [--vehicle V] [--mode free|challange]\n"
           "                     [--autopilot [--autopilot-limit S]]\n"
           "                     [--record FILE | --replay FILE [--window]]\n"
           "  --headless      run without a window\n"
           "  --script FILE   run a scenario script headless; exit 0 when it passes\n"
           "  --window        with --script: run it in a window, drawing every frame; the script's\n"
           "                  screenshot lines then write pictures; with --replay: watch the replay\n"
           "  --data-dir DIR  keep the store and the log in DIR instead of the user's data folder\n"
           "  --content DIR   read scenes and other data from DIR; without it the game reads the\n"
           "                  installed content (../share/crude-courier beside the executable's\n"
           "                  folder) when it is there, else the content/ folder of the source\n"
           "                  tree the build came from\n"
           "  --seconds S     length of a headless run without a script (default 5); with a window,\n"
           "                  quit after S seconds of play (0: after the first frame); at most\n"
           "                  86400 (a day)\n"
           "  --seed N        seed of the random source (default 1)\n"
           "  --log-level L   the least level written to the terminal and the log file: debug,\n"
           "                  info (the default) or error\n"
           "  --scene SCENE   start from this scene of the build list (a name or an index)\n"
           "  --fullscreen    start in fullscreen (F11 toggles it)\n"
           "  --vsync on|off  wait for the display between frames (default on)\n"
           "  --size WxH      the window's size (default 1280x720; each side 64 to 16384)\n"
           "  --screenshot F  write the picture to F (PNG) after --screenshot-frames frames\n"
           "                  (default 5, at most 1000000), then exit; F12 in play writes\n"
           "                  screenshot-N.png to the data folder\n"
           "  --report-first-frame  print how long after the start the first frame was shown\n"
           "  --frame-times F write every frame shown in the window to F when the run ends, one\n"
           "                  line each: the script line that ran it (0 without a script) and its\n"
           "                  time in milliseconds (the game's frame, the drawing and the swap)\n"
           "  --level N       the level to play (1 or more)\n"
           "  --series 0|1    its series: 0 the ground missions, 1 the winged missions\n"
           "  --vehicle V     the vehicle: an index into the gameplay scene's vehicle list, from 0\n"
           "  --mode M        free (free drive) or challange (the missions)\n"
           "                  each is stored as the menu stores it, before the first scene loads;\n"
           "                  with any of them and no --scene the game goes from the start-up\n"
           "                  scene straight to the gameplay scene\n"
           "  --autopilot     with --level: drive the level as a player would (the missions unless\n"
           "                  --mode says otherwise), print one line on how it went and exit 0\n"
           "                  when the level was finished, 1 when not; headless as fast as it goes\n"
           "  --autopilot-limit S  give up after S seconds of game time (default: twice the\n"
           "                  level's reference time)\n"
           "  --record FILE   write the run's input, frame by frame, to FILE (needs --level)\n"
           "  --replay FILE   play a recorded input log back headless (--window: in a window,\n"
           "                  with the recorded frame times); a log of another build, level or\n"
           "                  content is refused (exit 2). Without --data-dir it plays in a\n"
           "                  scratch data folder. Both end with an \"end state:\" line\n"
           "\n"
           "Without a display the game says so and runs headless instead (a screenshot then fails).\n";
}

namespace {

// An empty folder or file name means "the default" to the code below it: refuse it here.
bool refuseEmpty(const char* option, const std::string& value, const char* what, std::string& error) {
    // True means refused, with `error` set, so a caller can write `!v || refuseEmpty(...)` and
    // return nothing in both cases. The test of `v` has to come first, since the second part reads
    // through it.
    if (!value.empty()) return false;
    error = std::string(option) + " needs " + what + ", got an empty name";
    return true;
}

// Digits only: stoull would take "-1" or " 7" too.
std::optional<uint64_t> parseCount(const std::string& v) {
    // At most 18 digits stay below 10^18, well inside 64 bits, so the stoull at the end cannot
    // throw and callers need no try block. Leading zeros count towards the 18; "007" gives 7.
    if (v.empty() || v.size() > 18) return std::nullopt;
    for (char c : v)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return std::stoull(v);
}

// A whole number that fits an int: the store keeps 32-bit values.
std::optional<int> parseInt(const std::string& v) {
    const auto n = parseCount(v);
    // 2147483647 passes and 2147483648 does not; without this test the cast below would change the
    // value. The result is never negative, because parseCount refuses a minus sign.
    if (!n || *n > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(*n);
}

// Splits at the first x, in either case, and leaves width and height untouched unless both sides
// are good. "1280x720" gives 1280 and 720; "1280x720x2" fails because its second part, "720x2", is
// not all digits; "x720" fails on its empty first part.
bool parseSize(const std::string& v, int& width, int& height) {
    const size_t x = v.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto w = parseCount(v.substr(0, x)), h = parseCount(v.substr(x + 1));
    // The limits are checked while the numbers are still 64 bits wide, so the casts below cannot
    // cut anything off.
    if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384) return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

}  // namespace

// Reads argv from index 1, as 0 holds the program's name. An option given twice keeps its last
// value, since the later one overwrites the earlier. A failure returns at once and drops the
// partly filled `o`, so a caller never sees half-parsed options.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        // Steps k on to the option's value, so the loop does not meet that word again as an
        // option. The next word is taken as it stands, even when it begins with dashes: `--script
        // --window` names a scenario file called --window. At the end of the line it sets `error`
        // itself, and the caller has only to return.
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (k + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++k]);
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Only a flag: parsing goes on, and a bad argument after --help is still an error.
            o.help = true;
        } else if (arg == "--script") {
            auto v = value("--script");
            if (!v || refuseEmpty("--script", *v, "a scenario file", error)) return std::nullopt;
            o.script = *v;
            // Headless for now: a --window anywhere on the line turns this back after the loop.
            o.headless = true;
        } else if (arg == "--window") {
            o.scriptInWindow = true;
        } else if (arg == "--data-dir") {
            auto v = value("--data-dir");
            // Empty would mean the player's own data folder, which a test must never touch.
            if (!v || refuseEmpty("--data-dir", *v, "a folder", error)) return std::nullopt;
            o.dataDir = *v;
        } else if (arg == "--content") {
            auto v = value("--content");
            if (!v || refuseEmpty("--content", *v, "a folder", error)) return std::nullopt;
            o.contentDir = *v;
        } else if (arg == "--seconds") {
            auto v = value("--seconds");
            if (!v) return std::nullopt;
            try {
                // stod stops at the first character it cannot use, so `used` shows whether the
                // whole word was a number: "5s" gives 5 with 1 of 2 characters used and is
                // refused. stod also reads "inf" and "nan", hence the isfinite test. Its own
                // exceptions and the throw below end in the same message.
                size_t used = 0;
                o.seconds = std::stod(*v, &used);
                if (used != v->size() || !std::isfinite(o.seconds) || o.seconds < 0 || o.seconds > kMaxRunSeconds)
                    throw std::invalid_argument("");
                o.secondsGiven = true;
            } catch (const std::exception&) {
                // 86400 is written out here and in the --autopilot-limit message; both must follow
                // kMaxRunSeconds.
                error = "--seconds needs a number of seconds from 0 to 86400 (a day), got '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            auto v = value("--seed");
            if (!v) return std::nullopt;
            try {
                size_t used = 0;
                // stoull would take "-1" as a huge number.
                if (v->empty() || !std::isdigit(static_cast<unsigned char>((*v)[0]))) throw std::invalid_argument("");
                // parseCount would stop at 18 digits, while a seed may use the full 64 bits, up to
                // 18446744073709551615. A larger number makes stoull throw, and a word like "12ab"
                // is caught because only 2 of its 4 characters are used.
                o.seed = std::stoull(*v, &used);
                if (used != v->size()) throw std::invalid_argument("");
            } catch (const std::exception&) {
                error = "--seed needs a whole number, got '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--log-level") {
            auto v = value("--log-level");
            if (!v) return std::nullopt;
            const auto level = platform::log::levelNamed(*v);
            if (!level) {
                error = "--log-level takes debug, info or error, got '" + *v + "'";
                return std::nullopt;
            }
            o.logLevel = *level;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
            o.sizeGiven = true;
        } else if (arg == "--vsync") {
            auto v = value("--vsync");
            if (!v) return std::nullopt;
            if (*v == "on") {
                o.vsync = true;
            } else if (*v == "off") {
                o.vsync = false;
            } else {
                error = "--vsync takes on or off, got '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--size") {
            auto v = value("--size");
            if (!v) return std::nullopt;
            if (!parseSize(*v, o.width, o.height)) {
                error = "--size needs WIDTHxHEIGHT in pixels (64 to 16384), got '" + *v + "'";
                return std::nullopt;
            }
            o.sizeGiven = true;
        } else if (arg == "--screenshot") {
            auto v = value("--screenshot");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
            o.screenshot = *v;
        } else if (arg == "--screenshot-frames") {
            auto v = value("--screenshot-frames");
            if (!v) return std::nullopt;
            const auto n = parseCount(*v);
            // The upper limit also keeps the cast to int in range, which is why parseCount is
            // enough here.
            if (!n || *n < 1 || *n > 1000000) {
                error = "--screenshot-frames needs a whole number of frames (at least 1), got '" + *v + "'";
                return std::nullopt;
            }
            o.screenshotFrames = static_cast<int>(*n);
        } else if (arg == "--scene") {
            auto v = value("--scene");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--scene needs a scene name or a build index";
                return std::nullopt;
            }
            // Kept as text: GameSession::loadFirstScene decides whether it is a name or an index.
            o.scene = *v;
        } else if (arg == "--level") {
            auto v = value("--level");
            if (!v) return std::nullopt;
            o.level = parseInt(*v);
            // parseInt returns nothing for words, signs and numbers too large for an int; 0 does
            // parse and is caught by the second test.
            if (!o.level || *o.level < 1) {
                error = "--level needs a level number of 1 or more, got '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--series") {
            auto v = value("--series");
            if (!v) return std::nullopt;
            if (*v != "0" && *v != "1") {
                error = "--series takes 0 (ground missions) or 1 (winged missions), got '" + *v + "'";
                return std::nullopt;
            }
            o.series = *v == "1" ? 1 : 0;
        } else if (arg == "--vehicle") {
            auto v = value("--vehicle");
            if (!v) return std::nullopt;
            // Whether it is past the vehicle list is known only from the content (checkLevelChoice).
            o.vehicle = parseInt(*v);
            if (!o.vehicle) {
                error = "--vehicle needs a vehicle index of 0 or more, got '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--mode") {
            auto v = value("--mode");
            if (!v) return std::nullopt;
            if (*v != "free" && *v != "challange") {
                error = "--mode takes free or challange, got '" + *v + "'";
                return std::nullopt;
            }
            o.mode = *v;
        } else if (arg == "--autopilot") {
            o.autopilot = true;
        } else if (arg == "--autopilot-limit") {
            auto v = value("--autopilot-limit");
            if (!v) return std::nullopt;
            try {
                size_t used = 0;
                // Checked like --seconds, except that 0 is refused too. autopilotLimit stays empty
                // when the option is missing, which lets later code tell "not given" from a
                // number.
                const double limit = std::stod(*v, &used);
                if (used != v->size() || !std::isfinite(limit) || limit <= 0 || limit > kMaxRunSeconds)
                    throw std::invalid_argument("");
                o.autopilotLimit = limit;
            } catch (const std::exception&) {
                error = "--autopilot-limit needs a number of seconds above 0, at most 86400, got '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--record" || arg == "--replay") {
            auto v = value(arg.c_str());
            if (!v || refuseEmpty(arg.c_str(), *v, "an input log file", error)) return std::nullopt;
            (arg == "--record" ? o.record : o.replay) = *v;
            // Recording leaves headless alone; a replay is headless unless --window is on the line
            // as well.
            if (arg == "--replay") o.headless = true;
        } else if (arg == "--report-first-frame") {
            o.reportFirstFrame = true;
        } else if (arg == "--frame-times") {
            auto v = value("--frame-times");
            if (!v || refuseEmpty("--frame-times", *v, "a file name", error)) return std::nullopt;
            o.frameTimes = *v;
        } else {
            error = "unknown argument '" + arg + "'";
            return std::nullopt;
        }
    }
    // From here on the checks concern combinations and need the whole line read first. Inside the
    // loop, `--record a --replay b` and the reverse order would each need a test of their own.
    if (!o.record.empty() && !o.replay.empty()) {
        error = "--record and --replay exclude each other";
        return std::nullopt;
    }
    // A --level beside --replay is not ruled out here: applyReplayLog compares it with the log's
    // level, and takes the level from the log when none is given.
    if (!o.replay.empty() && (!o.script.empty() || o.autopilot)) {
        error = "--replay plays recorded input; it takes no --script or --autopilot";
        return std::nullopt;
    }
    // A log starts from the level it names: the replay goes there straight away.
    if (!o.record.empty() && (!o.level || !o.scene.empty())) {
        error = "--record needs --level (and no --scene): a replay starts at the recorded level";
        return std::nullopt;
    }
    if (o.scriptInWindow) {
        if (o.script.empty() && o.replay.empty()) {
            error = "--window runs a --script or a --replay in a window; give the script or the log too";
            return std::nullopt;
        }
        if (!o.screenshot.empty()) {
            error = "--window takes its pictures from the script's screenshot lines, not --screenshot";
            return std::nullopt;
        }
        // Undoes what --script or --replay set in the loop. It also wins over an explicit
        // --headless.
        o.headless = false;
    }
    if (o.autopilotLimit && !o.autopilot) {
        error = "--autopilot-limit goes with --autopilot";
        return std::nullopt;
    }
    // Comes after the loop so that a mode given anywhere on the line is kept and the default fills
    // in only a missing one. `--autopilot --level 3` leaves with the mode "challange"; with
    // `--mode free` added it stays "free".
    if (o.autopilot) {
        if (!o.level) {
            error = "--autopilot plays a level: give --level N";
            return std::nullopt;
        }
        if (!o.script.empty()) {
            error = "--autopilot and --script do not go together (a script says 'autopilot on' itself)";
            return std::nullopt;
        }
        // It drives missions; free drive has no finish to reach.
        if (!o.mode) o.mode = "challange";
    }
    return o;
}

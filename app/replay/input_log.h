#pragma once
// InputLog: a run's input, frame by frame: each frame's time, the clock after it moved, and the
// events each input poll received. Text, one frame to a line, so a log reads in a terminal and
// diffs in a review:
//
//   crude-courier input log 1
//   build 5c0f...          what built the executable
//   level 7 / series 0 / vehicle 0 / mode challange / seed 1 / data fresh / screen 1280x720
//                          (one per line)
//   content 91ab...        the game's data files
//   frames
//   F [t<clock>] [d<frame time>] <event>...   a frame; the clock only where it is not the
//                          last one plus the frame time, the frame time only where it changed
//   R <n>                  n more frames like the one before: the same time and input
//   end <frames>
//
// Times and values are C hexadecimal floats, so they read back to the bit.
// Events: k KEY 0|1, pd|pu|pm ID X Y (pointer down, up, move), ga AXIS V, gb BUTTON 0|1 (pad),
// ac X Y Z (accelerometer), gc 0|1 (pad connected), and the writes of the virtual axes and
// buttons: va SOURCE NAME V, vp|vr|vt SOURCE NAME (press, release, tap), vx SOURCE (release
// all); SOURCE is InputSource's number, names escape blanks and '%' as %XX.

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/input_hook.h"

namespace replay {

inline constexpr int kInputLogVersion = 1;

// A log that cannot be read: the message names the file and line.
class InputLogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct InputLogHeader {
    int version = kInputLogVersion;
    std::string build;
    int level = 1;
    int series = 0;
    int vehicle = 0;
    std::string mode = "challange";
    uint64_t seed = 1;
    bool freshData = true;  // the run began on an empty data folder
    int screenWidth = 1280, screenHeight = 720;  // the UI's screen in pixels: pointers land on it
    std::string content;
    bool operator==(const InputLogHeader&) const = default;
};

struct InputLogFrame {
    double frameTime = 0;
    double clock = 0;
    std::vector<platform::RawInputEvent> events;
    std::vector<platform::VirtualInputWrite> writes;
    bool idle() const { return events.empty() && writes.empty(); }
    bool operator==(const InputLogFrame&) const = default;
};

// Writes a log as the frames come, so a run that dies keeps what it played (its last line
// shows there is no end).
class InputLogWriter {
public:
    // Throws InputLogError when the file cannot be written.
    InputLogWriter(const std::filesystem::path& file, const InputLogHeader& header);
    explicit InputLogWriter(std::ostream& out, const InputLogHeader& header);
    ~InputLogWriter();
    InputLogWriter(const InputLogWriter&) = delete;
    InputLogWriter& operator=(const InputLogWriter&) = delete;

    void frame(const InputLogFrame& f);
    // Writes what waits and the end line; later frames are dropped.
    void finish();
    int64_t frames() const { return frames_; }

private:
    void writeHeader(const InputLogHeader& header);
    void flushRepeats();
    std::unique_ptr<std::ostream> file_;
    std::ostream* out_;
    int64_t frames_ = 0;
    int64_t repeats_ = 0;
    std::optional<InputLogFrame> last_;
    bool finished_ = false;
};

struct InputLog {
    InputLogHeader header;
    std::vector<InputLogFrame> frames;

    // Throws InputLogError naming `name` and the line.
    static InputLog parse(std::istream& in, const std::string& name);
    static InputLog load(const std::filesystem::path& file);
    void write(std::ostream& out) const;
};

// "level 7 recorded, 8 here; content differs": what makes a log unfit for this build and
// level; empty when it fits.
std::string headerMismatch(const InputLogHeader& recorded, const InputLogHeader& here);

}  // namespace replay

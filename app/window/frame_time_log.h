#pragma once
// FrameTimeLog: the time of every frame a windowed run showed, kept in memory while it runs
// (no file work inside the frames it measures) and written as text at the end: one line per
// frame, "LINE MS", LINE the script line that ran the frame (0 without a script), MS its time
// in milliseconds with three decimals.

#include <filesystem>
#include <string>
#include <vector>

class FrameTimeLog {
public:
    // An empty path keeps nothing and writes nothing.
    explicit FrameTimeLog(std::filesystem::path path = {});

    bool enabled() const { return !path_.empty(); }
    void add(int line, double ms);
    size_t size() const { return frames_.size(); }

    // False, with a message naming the file, when it cannot be written.
    bool write(std::string& error) const;

private:
    struct Frame {
        int line = 0;
        double ms = 0;
    };
    std::filesystem::path path_;
    std::vector<Frame> frames_;
};

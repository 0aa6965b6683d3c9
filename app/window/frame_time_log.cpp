/*
 * Collects frame times in memory and writes them out in one go, replacing whatever the file held.
 * With an empty path, add does nothing and write reports success, so callers need no check of
 * their own.
 */
#include "app/window/frame_time_log.h"

#include <cstdio>
#include <fstream>

FrameTimeLog::FrameTimeLog(std::filesystem::path path) : path_(std::move(path)) {
    // Ten minutes at 60 frames per second without growing.
    if (enabled()) frames_.reserve(60 * 60 * 10);
}

void FrameTimeLog::add(int line, double ms) {
    if (enabled()) frames_.push_back({line, ms});
}

bool FrameTimeLog::write(std::string& error) const {
    if (!enabled()) return true;
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the frame times to " + path_.string();
        return false;
    }
    char text[64];
    for (const Frame& f : frames_) {
        std::snprintf(text, sizeof text, "%d %.3f\n", f.line, f.ms);
        out << text;
    }
    // Output is buffered, so a full disk may show only once it is flushed; the stream is checked
    // after that.
    out.flush();
    if (!out) {
        error = "cannot write the frame times to " + path_.string();
        return false;
    }
    return true;
}

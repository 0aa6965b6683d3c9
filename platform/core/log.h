#pragma once
// Debug, info and error log. Every line reaches every sink (a test or the scenario runner adds
// one to capture them); stderr and the log file get the lines at or above the output level
// (info by default), so per-frame debug lines cost no terminal and no disk unless asked for.
// The file is capped: past the cap it moves to FILE.1 (FILE.1 to FILE.2, and so on) and a
// fresh file starts. Lines may come from any thread; a sink runs on the thread that logged.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::log {

enum class Level { Debug, Info, Error };

void debug(std::string_view message);
void info(std::string_view message);
void error(std::string_view message);
void write(Level level, std::string_view message);

using Sink = std::function<void(Level, std::string_view)>;

// Adds a sink; returns a token for removeSink. Sinks get every level.
int addSink(Sink sink);
void removeSink(int token);

// The lowest level written to stderr and the log file.
void setOutputLevel(Level level);
Level outputLevel();

// "debug", "info" or "error"; nothing for any other name.
std::optional<Level> levelNamed(std::string_view name);

constexpr std::uintmax_t kDefaultFileCap = 4 * 1024 * 1024;
constexpr int kDefaultOldFiles = 2;

// Also append the output to this file, created when missing. When a line would take it past
// `cap` bytes the file rotates, keeping `oldFiles` older ones (FILE.1 the newest). An empty path
// stops file output. Fails quietly to stderr: a log that cannot be written must not stop the
// game.
void setFile(const std::filesystem::path& file, std::uintmax_t cap = kDefaultFileCap,
             int oldFiles = kDefaultOldFiles);

// Turns the stderr output off and on (benchmarks and some tests keep the terminal quiet).
void setStderrEnabled(bool enabled);

}  // namespace platform::log

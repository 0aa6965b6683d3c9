#pragma once
// Info and error log. Lines go to every sink: stderr and the log file by default, plus any
// sink a test or the scenario runner adds to capture them.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform::log {

enum class Level { Info, Error };

void info(std::string_view message);
void error(std::string_view message);
void write(Level level, std::string_view message);

using Sink = std::function<void(Level, std::string_view)>;

// Adds a sink; returns a token for removeSink.
int addSink(Sink sink);
void removeSink(int token);

// Also append every line to this file (created or truncated). An empty path stops file output.
// Fails quietly to stderr: a log that cannot be written must not stop the game.
void setFile(const std::filesystem::path& file);

// Turns the stderr output off and on (benchmarks and some tests keep the terminal quiet).
void setStderrEnabled(bool enabled);

}  // namespace platform::log

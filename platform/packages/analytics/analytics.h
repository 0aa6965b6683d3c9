#pragma once
// Analytics: progression events (a level started, completed, failed) appended to
// analytics.jsonl in the data folder, one JSON object a line:
//
//   {"time":"2024-05-01T12:00:00.250Z","status":"start","progression":" Level 3"}
//
// The label is written exactly as given (leading blanks included); the JSON library escapes
// it, and bytes that are not UTF-8 become U+FFFD. The file never grows past maxBytes: when the
// next line would not fit, the file becomes analytics.1.jsonl (replacing the older one) and a
// new file starts; a single line longer than maxBytes is dropped with an error line. Events
// before initialize() are dropped (one info line says so). A write that fails logs an error;
// nothing here throws.
//
// Thread-safe.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform::analytics {

enum class ProgressionStatus { Start, Complete, Fail };
const char* statusName(ProgressionStatus status);

constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;
constexpr const char* kFileName = "analytics.jsonl";
constexpr const char* kOlderFileName = "analytics.1.jsonl";

// Starts writing to `dataFolder`. A maxBytes of 0 is refused with an error line and the
// default used.
void initialize(const std::filesystem::path& dataFolder, std::uintmax_t maxBytes = kDefaultMaxBytes);
bool isInitialized();
// Back to the state before initialize (tests).
void shutdown();

void addProgressionEvent(ProgressionStatus status, std::string_view label);
inline void start(std::string_view label) { addProgressionEvent(ProgressionStatus::Start, label); }
inline void complete(std::string_view label) { addProgressionEvent(ProgressionStatus::Complete, label); }
inline void fail(std::string_view label) { addProgressionEvent(ProgressionStatus::Fail, label); }

// The clock events are stamped with; an empty function restores the system clock.
using WallClock = std::function<std::chrono::system_clock::time_point()>;
void setClock(WallClock clock);

// UTC, ISO 8601 with milliseconds: "2024-05-01T12:00:00.250Z".
std::string formatTime(std::chrono::system_clock::time_point time);

// The file the events go to; empty before initialize.
std::filesystem::path currentFile();

}  // namespace platform::analytics

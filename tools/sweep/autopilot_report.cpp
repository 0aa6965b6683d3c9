/*
 * Turns the autopilot's printed result line back into numbers. The output is cut into lines and
 * each is offered to parseAutopilotLine, which consumes the fixed head from left to right and then
 * looks up the named fields in what remains, so those fields may come in any order. A line that
 * lacks a required part gives nothing rather than a half-filled report.
 */
#include "tools/sweep/autopilot_report.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace sweep {

namespace {

// A whole number at the start of `s`; moves past it.
std::optional<int> leadingInt(std::string_view& s) {
    // Nine digits at most, so the value fits an int. A longer run leaves its tail in `s`, where
    // the words expected next then fail to match.
    size_t n = 0;
    while (n < s.size() && n < 9 && std::isdigit(static_cast<unsigned char>(s[n]))) ++n;
    if (n == 0) return std::nullopt;
    const int v = std::atoi(std::string(s.substr(0, n)).c_str());
    s.remove_prefix(n);
    return v;
}

bool skip(std::string_view& s, std::string_view word) {
    if (s.substr(0, word.size()) != word) return false;
    s.remove_prefix(word.size());
    return true;
}

// "KEY <number>SUFFIX" as one of the comma-separated fields of `rest` (the first one or one
// after ", "), its number.
std::optional<double> field(std::string_view rest, std::string_view key, std::string_view suffix) {
    for (size_t at = rest.find(key); at != std::string_view::npos; at = rest.find(key, at + 1)) {
        if (at != 0 && (at < 2 || rest.substr(at - 2, 2) != ", ")) continue;
        // strtod needs a terminated string, which a view does not promise, hence the copy.
        const std::string tail(rest.substr(at + key.size()));
        char* end = nullptr;
        const double v = std::strtod(tail.c_str(), &end);
        if (end == tail.c_str()) continue;
        const std::string_view after = std::string_view(tail).substr(static_cast<size_t>(end - tail.c_str()));
        if (after.substr(0, suffix.size()) != suffix) continue;
        const std::string_view next = after.substr(suffix.size());
        // The number must end its field: "attempts 2" followed by ", " or by nothing counts, while
        // "attempts 2x" is passed over and the search goes on.
        if (!next.empty() && next.substr(0, 2) != ", ") continue;
        return v;
    }
    return std::nullopt;
}

}  // namespace

std::optional<AutopilotReport> parseAutopilotLine(std::string_view line) {
    AutopilotReport r;
    if (!skip(line, "autopilot: level ")) return std::nullopt;
    const auto level = leadingInt(line);
    if (!level || !skip(line, " series ")) return std::nullopt;
    const auto series = leadingInt(line);
    if (!series) return std::nullopt;
    if (skip(line, " finished: "))
        r.finished = true;
    else if (!skip(line, " not finished: "))
        return std::nullopt;
    r.level = *level;
    r.series = *series;
    const auto t = field(line, "game time ", " s"), ref = field(line, "reference ", " s"), a = field(line, "attempts ", "");
    if (!t || !ref || !a) return std::nullopt;
    r.gameTime = *t;
    r.reference = *ref;
    r.attempts = static_cast<int>(*a);
    if (const auto c = field(line, "coins ", "")) r.coins = static_cast<int>(*c);
    if (!r.finished) {
        // The position holds commas of its own, as in "(12.3, 4.0, -88.1)", so the text is cut at
        // the next field's name and not at the first comma.
        const size_t at = line.find(", game time ");
        if (line.substr(0, 9) == "stuck at " && at != std::string_view::npos) r.stuck = std::string(line.substr(0, at));
    }
    return r;
}

std::optional<AutopilotReport> findAutopilotReport(std::string_view output) {
    std::optional<AutopilotReport> found;
    size_t at = 0;
    while (at < output.size()) {
        size_t end = output.find('\n', at);
        if (end == std::string_view::npos) end = output.size();
        std::string_view line = output.substr(at, end - at);
        // A carriage return left in place would spoil the last field, since "attempts 1\r" ends in
        // neither ", " nor the end of the line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (auto r = parseAutopilotLine(line)) found = r;
        at = end + 1;
    }
    return found;
}

}  // namespace sweep

#pragma once
// A scenario script, split into commands. One command per line; '#' starts a comment line.

#include <string>
#include <vector>

namespace scenario {

struct Line {
    int number = 0;
    std::string text;  // trimmed
};

struct Script {
    std::string file;
    std::vector<Line> lines;

    // Throws std::runtime_error naming the file when it cannot be read (missing, a folder,
    // unreadable, a read that fails part way).
    static Script load(const std::string& file);
    static Script fromText(std::string file, const std::string& text);
};

}  // namespace scenario

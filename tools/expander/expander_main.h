#pragma once
// The command line every content generator shares:
//
//     TOOL DESCRIPTIONS.json OUTPUT.json
//
// reads the descriptions, expands them and writes the output; exit 2 for a wrong command line or
// a file that cannot be read or written, 1 for descriptions the expansion refuses. Its message
// "<file>: <json pointer>: <message>" is printed as "<file>:<line>: <json pointer>: <message>",
// the line being where that value starts in the descriptions (a parse error's too).

#include <functional>
#include <string>
#include <utility>
#include <vector>

// `expand` takes the descriptions' text and their file name for its messages, and throws
// std::runtime_error for what it refuses.
using Expansion = std::function<std::string(const std::string& text, const std::string& source)>;

int runExpander(int argc, char** argv, const char* tool, const Expansion& expand);

// A generator that writes several files: `FileSetExpansion` returns (path, text) pairs, each path
// relative to the output root given instead of OUTPUT.json; parent folders are created.
using FileSet = std::vector<std::pair<std::string, std::string>>;
using FileSetExpansion = std::function<FileSet(const std::string& text, const std::string& source)>;

int runFileSetExpander(int argc, char** argv, const char* tool, const FileSetExpansion& expand);

/*
 * Runs a generator from the command line: checks the arguments, reads the whole descriptions file
 * into a string, hands it to the caller's expansion and writes what comes back. Refusals arrive as
 * exceptions and end as a message on stderr and an exit code. The single-output runner also passes
 * them through json_lines::withLine, which needs the very text that was expanded.
 */
#include "tools/expander/expander_main.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "tools/expander/json_lines.h"

int runExpander(int argc, char** argv, const char* tool, const Expansion& expand) {
    if (argc != 3) {
        std::cerr << "usage: " << tool << " DESCRIPTIONS.json OUTPUT.json\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << tool << ": cannot read " << argv[1] << "\n";
        return 2;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    try {
        // The expansion finishes before the output is opened with trunc, so refused descriptions
        // leave an earlier output as it was.
        const std::string out = expand(text, argv[1]);
        std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
        file << out;
        // Writes are buffered, so a full disk may show only at the flush; a failed open is caught
        // here too, as its fail bit stays set.
        if (!file.flush()) {
            std::cerr << tool << ": cannot write " << argv[2] << "\n";
            return 2;
        }
    } catch (const std::runtime_error& e) {
        std::cerr << tool << ": " << json_lines::withLine(e.what(), argv[1], text) << "\n";
        return 1;
    } catch (const nlohmann::json::exception& e) {
        // The library's own, from an expansion that let one through: still the file and its line.
        std::cerr << tool << ": " << json_lines::withLine(std::string(argv[1]) + ": " + e.what(), argv[1], text)
                  << "\n";
        return 1;
    }
    return 0;
}

int runFileSetExpander(int argc, char** argv, const char* tool, const FileSetExpansion& expand) {
    if (argc != 3) {
        std::cerr << "usage: " << tool << " DESCRIPTIONS.json OUTPUT_ROOT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << tool << ": cannot read " << argv[1] << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    FileSet files;
    try {
        files = expand(text.str(), argv[1]);
    } catch (const std::runtime_error& e) {
        std::cerr << tool << ": " << e.what() << "\n";
        return 1;
    }
    for (const auto& [path, contents] : files) {
        const std::filesystem::path target = std::filesystem::path(argv[2]) / path;
        std::error_code ec;
        // Passing ec keeps this from throwing; a folder that could not be made shows up below,
        // when the file in it fails to open.
        std::filesystem::create_directories(target.parent_path(), ec);
        std::ofstream file(target, std::ios::binary | std::ios::trunc);
        file << contents;
        if (!file.flush()) {
            std::cerr << tool << ": cannot write " << target.string() << "\n";
            return 2;
        }
    }
    return 0;
}

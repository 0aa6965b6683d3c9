// soundsynth: makes every sound effect and music loop of the game from oscillators, noise,
// envelopes and filters, and writes them as 16-bit mono WAV files. The output depends on
// nothing but this code, bit for bit, so the committed files can be checked against it.
//
// Regenerate the committed sounds (from the repository root, after building):
//
//     build/asan/tools/soundsynth/soundsynth content/sounds
//
// Check that the committed files are what this code makes (a ctest test does this):
//
//     build/asan/tools/soundsynth/soundsynth --check content/sounds

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "sounds.h"

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::vector<uint8_t> wavBytes(const synth::Sound& sound) {
    const uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<uint32_t>(sound.rate));
    put32(out, static_cast<uint32_t>(sound.rate) * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (double x : sound.samples) {
        const double scaled = std::nearbyint(synth::clamp(x, -1.0, 1.0) * 32767.0);
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(scaled)));
    }
    return out;
}

std::vector<uint8_t> readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int usage() {
    std::cerr << "usage: soundsynth [--check] DIR\n"
                 "  writes the game's sounds into DIR, or with --check only compares them with the files there\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::filesystem::path dir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check")
            check = true;
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else if (dir.empty())
            dir = arg;
        else
            return usage();
    }
    if (dir.empty()) return usage();

    int failures = 0;
    for (const synth::Sound& sound : synth::makeSounds()) {
        const std::vector<uint8_t> bytes = wavBytes(sound);
        const std::filesystem::path file = dir / sound.file;
        if (check) {
            if (readAll(file) != bytes) {
                std::cerr << file.string() << ": differs from what soundsynth makes; regenerate with: soundsynth "
                          << dir.string() << "\n";
                ++failures;
            }
            continue;
        }
        std::filesystem::create_directories(dir);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << file.string() << ": cannot write\n";
            return 1;
        }
        std::printf("%-20s %6.2f s  %5d Hz  %7zu bytes\n", sound.file.c_str(),
                    static_cast<double>(sound.samples.size()) / sound.rate, sound.rate, bytes.size());
    }
    if (check && failures == 0) std::printf("all sounds in %s match\n", dir.string().c_str());
    return failures == 0 ? 0 : 1;
}

#include "app/game/options.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

const char* usageText() {
    return "usage: crude-courier [--headless] [--script FILE.scn] [--data-dir DIR] [--content DIR]\n"
           "                     [--seconds S] [--seed N]\n"
           "  --headless      run without a window\n"
           "  --script FILE   run a scenario script headless; exit 0 when it passes\n"
           "  --data-dir DIR  keep the store and the log in DIR instead of the user's data folder\n"
           "  --content DIR   read scenes and other data from DIR\n"
           "  --seconds S     length of a headless run without a script (default 5)\n"
           "  --seed N        seed of the random source (default 1)\n";
}

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (k + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++k]);
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--script") {
            auto v = value("--script");
            if (!v) return std::nullopt;
            o.script = *v;
            o.headless = true;
        } else if (arg == "--data-dir") {
            auto v = value("--data-dir");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (arg == "--content") {
            auto v = value("--content");
            if (!v) return std::nullopt;
            o.contentDir = *v;
        } else if (arg == "--seconds") {
            auto v = value("--seconds");
            if (!v) return std::nullopt;
            try {
                size_t used = 0;
                o.seconds = std::stod(*v, &used);
                if (used != v->size() || !std::isfinite(o.seconds) || o.seconds < 0) throw std::invalid_argument("");
            } catch (const std::exception&) {
                error = "--seconds needs a number of seconds, got '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            auto v = value("--seed");
            if (!v) return std::nullopt;
            try {
                size_t used = 0;
                // stoull would take "-1" as a huge number.
                if (v->empty() || !std::isdigit(static_cast<unsigned char>((*v)[0]))) throw std::invalid_argument("");
                o.seed = std::stoull(*v, &used);
                if (used != v->size()) throw std::invalid_argument("");
            } catch (const std::exception&) {
                error = "--seed needs a whole number, got '" + *v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown argument '" + arg + "'";
            return std::nullopt;
        }
    }
    return o;
}

/*
 * Turns the JSON text of the ad settings into an AdSettings, checking each value before it is
 * stored. The three entry points stack: loadOrDefaults calls load, which reads the file and hands
 * its text to parse. A SceneError from the read, malformed JSON and a refused value all become
 * AdSettingsError, the type loadOrDefaults catches to fall back to the defaults.
 */
#include "platform/packages/adsdk/ad_settings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/scene/content_files.h"
#include "platform/scene/scene_error.h"

namespace platform::ads {

namespace {

using nlohmann::json;

[[noreturn]] void refuse(const std::string& source, const std::string& key, const std::string& what) {
    throw AdSettingsError(source + ": " + key + ": " + what);
}

// The lower bound test is negated so that NaN fails it too. loOpen excludes lo itself:
// videoSeconds 0 gives !(0 > 0), so it is refused, while fillRatePercent 0 gives !(0 >= 0), which
// is false, and passes.
double number(const json& v, const std::string& source, const std::string& key, double lo, double hi,
              bool loOpen, const std::string& range) {
    if (!v.is_number()) refuse(source, key, "must be a number " + range + " (got " + v.dump() + ")");
    const double d = v.get<double>();
    const bool below = loOpen ? !(d > lo) : !(d >= lo);
    if (!std::isfinite(d) || below || d > hi) refuse(source, key, "must be " + range + " (got " + v.dump() + ")");
    return d;
}

std::string text(const json& v, const std::string& source, const std::string& key) {
    if (!v.is_string()) refuse(source, key, "must be a string (got " + v.dump() + ")");
    return v.get<std::string>();
}

}  // namespace

AdSettings AdSettings::parse(std::string_view text_, const std::string& source) {
    json doc;
    try {
        doc = json::parse(text_.begin(), text_.end());
    } catch (const json::parse_error& e) {
        throw AdSettingsError(source + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) throw AdSettingsError(source + ": must be a JSON object");

    // Starts from the member defaults and overwrites only the keys present. The library keeps
    // objects sorted by key, so with several bad entries the alphabetically first one is reported.
    AdSettings s;
    for (const auto& [key, v] : doc.items()) {
        if (key == "fillRatePercent") {
            s.fillRatePercent = number(v, source, key, 0, 100, false, "from 0 to 100");
        } else if (key == "loadLatencySeconds") {
            s.loadLatencySeconds = number(v, source, key, 0, 60, false, "from 0 to 60");
        } else if (key == "videoSeconds") {
            s.videoSeconds = number(v, source, key, 0, 600, true, "above 0 and at most 600");
        } else if (key == "seed") {
            // -1 and 1.0 are both refused, as the parser stores them as signed and floating-point
            // numbers.
            if (!v.is_number_unsigned())  // JSON parsing gives non-negative integers this type
                refuse(source, key, "must be a whole number of 0 or more (got " + v.dump() + ")");
            s.seed = v.get<uint64_t>();
        } else if (key == "rewardType") {
            s.rewardType = text(v, source, key);
        } else if (key == "rewardAmount") {
            s.rewardAmount = number(v, source, key, 0, 1e9, false, "from 0 to 1e9");
        } else if (key == "houseAdText") {
            s.houseAdText = text(v, source, key);
        } else {
            refuse(source, key, "unknown key");
        }
    }
    return s;
}

AdSettings AdSettings::load(const std::filesystem::path& file) {
    std::string text;
    try {
        text = readWholeFile(file, file.string());
    } catch (const SceneError& e) {
        throw AdSettingsError(e.what());
    }
    return parse(text, file.string());
}

AdSettings AdSettings::loadOrDefaults(const std::filesystem::path& file) {
    std::error_code ec;
    // With an error code, exists answers false instead of throwing when the lookup itself fails,
    // so such a path takes the defaults too.
    if (!std::filesystem::exists(file, ec)) {
        log::info("ads: no settings at " + file.string() + "; using the defaults");
        return {};
    }
    try {
        return load(file);
    } catch (const AdSettingsError& e) {
        log::error(std::string("ads: settings refused, using the defaults: ") + e.what());
        return {};
    }
}

}  // namespace platform::ads

/*
 * Turns JSON text into request limits, starting from the defaults and overwriting one field for
 * each key found. Parsing throws on the first problem it meets, and the file loader catches that
 * and returns fresh defaults, so good values read before a bad key are dropped too.
 */
#include "platform/net/http_settings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace platform::net {

namespace {

using nlohmann::json;

// The type test comes first because reading a string or object as a number throws the library's
// own exception, which loadOrDefaults does not catch. A float such as 4.0 is refused. An unsigned
// value beyond long long wraps to a negative one and falls below `lo`, which is 0 or more in each
// call.
long whole(const json& v, const std::string& source, const std::string& key, long lo, long hi) {
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi)
        throw HttpSettingsError(source + ": " + key + ": must be a whole number from " + std::to_string(lo) + " to " +
                                std::to_string(hi) + " (got " + v.dump() + ")");
    return static_cast<long>(v.get<long long>());
}

}  // namespace

HttpSettings HttpSettings::parse(std::string_view text, const std::string& source) {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        throw HttpSettingsError(source + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) throw HttpSettingsError(source + ": must be a JSON object");
    HttpSettings s;
    for (const auto& [key, v] : doc.items()) {
        if (key == "connectTimeoutMs")
            s.connectTimeoutMs = whole(v, source, key, 1, 600000);
        else if (key == "totalTimeoutMs")
            s.totalTimeoutMs = whole(v, source, key, 1, 3600000);
        else if (key == "maxBytes")
            s.maxBytes = static_cast<size_t>(whole(v, source, key, 1, 1L << 30));
        else if (key == "bytesPerPoll")
            s.bytesPerPoll = static_cast<size_t>(whole(v, source, key, 1024, 64L << 20));
        else if (key == "maxRedirects")
            s.maxRedirects = whole(v, source, key, 0, 5);
        else
            throw HttpSettingsError(source + ": " + key + ": unknown key");
    }
    return s;
}

HttpSettings HttpSettings::loadOrDefaults(const std::filesystem::path& file) {
    std::error_code ec;
    // With an error_code exists() does not throw; a path that cannot be examined gives the
    // defaults silently, like a missing file.
    if (!std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // An empty file passes this test, since copying nothing sets failbit on `text`, not on `in`;
    // parse() then refuses the empty string.
    if (!in) {
        log::error("net: cannot read " + file.string() + "; using the default limits");
        return {};
    }
    try {
        return parse(text.str(), file.string());
    } catch (const HttpSettingsError& e) {
        log::error(std::string("net: settings refused, using the default limits: ") + e.what());
        return {};
    }
}

}  // namespace platform::net

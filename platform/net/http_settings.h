#pragma once
// HttpSettings: the limits every HttpClient request follows. The game's come from
// content/settings/net.json, a JSON object whose keys are the field names below (each optional):
//   {"connectTimeoutMs": 10000, "totalTimeoutMs": 30000, "maxBytes": 4194304, "maxRedirects": 5,
//    "bytesPerPoll": 65536}
// A file that is missing gives the defaults; one that is refused (not JSON, an unknown key, a
// value out of its range) gives the defaults with one error line naming the file and the key.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::net {

class HttpSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HttpSettings {
    long connectTimeoutMs = 10000;  // 1 to 600000
    long totalTimeoutMs = 30000;    // 1 to 3600000; covers the connection too
    size_t maxBytes = 4 * 1024 * 1024;  // 1 to 1 GiB
    long maxRedirects = 5;          // 0 to 5
    // Body bytes one poll() takes in, all transfers together (1 KiB to 64 MiB): once past it,
    // transfers wait for the next poll, so a fast connection cannot make one frame slow.
    size_t bytesPerPoll = 64 * 1024;
    // Sent as the User-Agent header.
    std::string userAgent = "CrudeCourier/1.0";

    // Throws HttpSettingsError naming `source` and the key.
    static HttpSettings parse(std::string_view text, const std::string& source);
    static HttpSettings loadOrDefaults(const std::filesystem::path& file);
};

}  // namespace platform::net

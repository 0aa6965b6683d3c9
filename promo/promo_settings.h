#pragma once
// PromoSettings: the default descriptor address of each promo handler class (used when a panel's
// own `configFileUrl` is empty) and the limits of every promo download, from
// content/settings/promo.json:
//   {"descriptorAddresses": {"SelfCrossPromotionHandler": "https://...", ...},
//    "timeoutSeconds": 20, "maxDescriptorBytes": 262144, "maxIconBytes": 1048576}
// Every key is optional; a missing or broken file logs a line and leaves the defaults.

#include <cstddef>
#include <map>
#include <string>

namespace platform {
class ContentFiles;
}

class PromoSettings {
public:
    std::map<std::string, std::string, std::less<>> descriptorAddresses;
    // A stalled server gives up after this long (connecting included).
    double timeoutSeconds = 20;
    size_t maxDescriptorBytes = 256 * 1024;
    size_t maxIconBytes = 1024 * 1024;

    // The default address for a handler class, empty when there is none.
    std::string addressFor(const std::string& handlerType) const;

    // Throws std::runtime_error naming the file and the key for a broken file.
    static PromoSettings parse(platform::ContentFiles& files, const std::string& file);
    static PromoSettings loadOrDefaults(platform::ContentFiles& files,
                                        const std::string& file = "settings/promo.json");

    // The settings of the running app (defaults until the session sets them).
    static const PromoSettings& current();
    static void setCurrent(PromoSettings settings);
};

#pragma once
// AppSettings: the app's own addresses and identifiers, from content/settings/app.json:
//   {"packageId": "...", "storePagePrefix": "...", "developerPage": "...",
//    "privacyPolicy": "...", "probeAddress": "..."}
// Every key is optional; a missing or broken file logs a line and leaves the defaults.

#include <string>

namespace platform {

class ContentFiles;

struct AppSettings {
    std::string packageId = "com.orvanta.crudecourier";
    std::string storePagePrefix = "https://play.google.com/store/apps/details?id=";
    std::string developerPage = "https://play.google.com/store/apps/dev?id=orvanta";
    std::string privacyPolicy = "https://orvanta.example/privacy";
    // The host the connectivity probe pings.
    std::string probeAddress = "1.1.1.1";

    // Throws std::runtime_error naming the file and the key for a broken file.
    static AppSettings parse(ContentFiles& files, const std::string& file);
    static AppSettings loadOrDefaults(ContentFiles& files, const std::string& file = "settings/app.json");
};

// The settings of the running app (defaults until the session sets them).
const AppSettings& appSettings();
void setAppSettings(AppSettings settings);

}  // namespace platform

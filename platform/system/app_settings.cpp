/*
 * Reads the app's settings from a flat JSON object of strings and holds one process-wide copy of
 * them. Parsing is strict and throws, while the loading wrapper turns a failure into an error line
 * and the defaults. Loading does not install its result: the caller hands it to setAppSettings,
 * and readers see the defaults until then.
 */
#include "platform/system/app_settings.h"

#include <filesystem>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/scene/content_files.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"

namespace platform {

namespace {
AppSettings g_settings;
}

AppSettings AppSettings::parse(ContentFiles& files, const std::string& file) {
    std::shared_ptr<const JsonDocument> doc;
    try {
        doc = files.json(file, false);
    } catch (const SceneError& e) {
        throw std::runtime_error(e.what());
    }
    const JsonNode& root = doc->root();
    if (!root.is_object()) throw std::runtime_error(file + ": expected a JSON object");
    // Starts from the defaults, so a key the file leaves out keeps its default.
    AppSettings s;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string key = it.key();
        std::string* target = key == "packageId"         ? &s.packageId
                              : key == "storePagePrefix" ? &s.storePagePrefix
                              : key == "developerPage"   ? &s.developerPage
                              : key == "privacyPolicy"   ? &s.privacyPolicy
                              : key == "probeAddress"    ? &s.probeAddress
                                                         : nullptr;
        // One misspelt key rejects the whole file: with "packageID", loadOrDefaults drops the
        // valid keys as well.
        if (!target) throw std::runtime_error(file + ": /" + key + ": unknown key");
        if (!it.value().is_string()) throw std::runtime_error(file + ": /" + key + ": expected a string");
        *target = it.value().get<std::string>();
    }
    return s;
}

AppSettings AppSettings::loadOrDefaults(ContentFiles& files, const std::string& file) {
    std::error_code ec;
    // symlink_status does not follow a final link, so a dangling one counts as present and goes on
    // to parse.
    if (std::filesystem::symlink_status(files.resolve(file), ec).type() == std::filesystem::file_type::not_found) {
        log::info(file + ": not there; the app's defaults apply");
        return {};
    }
    try {
        return parse(files, file);
    } catch (const std::exception& e) {
        log::error(std::string(e.what()) + "; the app's defaults apply");
        return {};
    }
}

const AppSettings& appSettings() { return g_settings; }

void setAppSettings(AppSettings settings) { g_settings = std::move(settings); }

}  // namespace platform

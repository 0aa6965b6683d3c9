/*
 * Reads the promo panels' settings from a JSON content file and holds the set in use for the whole
 * program. parse is strict and throws on the first problem; loadOrDefaults wraps it and falls back
 * to the defaults, so a bad file costs the settings but not the start. Neither of them changes the
 * shared set: that takes a call of setCurrent, after which current returns the new values.
 */
#include "promo/promo_settings.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/scene/content_files.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"

namespace {
PromoSettings g_current;

double positiveNumber(const platform::JsonNode& n, const std::string& where, double max) {
    // Written as a negated test so that NaN fails too. For a maximum of 600, both 0 and 601 are
    // refused and 600 passes.
    if (!n.is_number() || !(n.number() > 0) || n.number() > max)
        throw std::runtime_error(where + ": expected a number above 0 and at most " + std::to_string(max));
    return n.number();
}
}  // namespace

std::string PromoSettings::addressFor(const std::string& handlerType) const {
    auto it = descriptorAddresses.find(handlerType);
    return it == descriptorAddresses.end() ? std::string() : it->second;
}

PromoSettings PromoSettings::parse(platform::ContentFiles& files, const std::string& file) {
    std::shared_ptr<const platform::JsonDocument> doc;
    try {
        doc = files.json(file, false);
    } catch (const platform::SceneError& e) {
        throw std::runtime_error(e.what());
    }
    const platform::JsonNode& root = doc->root();
    if (!root.is_object()) throw std::runtime_error(file + ": expected a JSON object");
    PromoSettings s;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string key = it.key();
        const std::string where = file + ": /" + key;
        const platform::JsonNode& v = it.value();
        if (key == "descriptorAddresses") {
            if (!v.is_object()) throw std::runtime_error(where + ": expected an object");
            for (auto a = v.begin(); a != v.end(); ++a) {
                if (!a.value().is_string()) throw std::runtime_error(where + "/" + a.key() + ": expected a string");
                s.descriptorAddresses[a.key()] = a.value().get<std::string>();
            }
        } else if (key == "timeoutSeconds") {
            s.timeoutSeconds = positiveNumber(v, where, 600);
        } else if (key == "maxDescriptorBytes") {
            s.maxDescriptorBytes = static_cast<size_t>(positiveNumber(v, where, 64.0 * 1024 * 1024));
        } else if (key == "maxIconBytes") {
            s.maxIconBytes = static_cast<size_t>(positiveNumber(v, where, 64.0 * 1024 * 1024));
        } else {
            // A misspelt key is reported instead of leaving its default in force unnoticed.
            throw std::runtime_error(where + ": unknown key");
        }
    }
    return s;
}

PromoSettings PromoSettings::loadOrDefaults(platform::ContentFiles& files, const std::string& file) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // parse rather than passing as a missing file.
    if (std::filesystem::symlink_status(files.resolve(file), ec).type() == std::filesystem::file_type::not_found) {
        platform::log::info(file + ": not there; the promo panels' defaults apply");
        return {};
    }
    try {
        // All or nothing: values read before a failure are lost with parse's local object.
        return parse(files, file);
    } catch (const std::exception& e) {
        platform::log::error(std::string(e.what()) + "; the promo panels' defaults apply");
        return {};
    }
}

// The reference is to the shared object itself, so a later setCurrent shows through it.
const PromoSettings& PromoSettings::current() { return g_current; }

void PromoSettings::setCurrent(PromoSettings settings) { g_current = std::move(settings); }

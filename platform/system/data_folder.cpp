/*
 * Finds and creates the data folder, and separately keeps the one the program settled on.
 * openDataFolder does not store its result: dataFolder() stays empty until setDataFolder is
 * called.
 */
#include "platform/system/data_folder.h"

#include <SDL.h>

#include <stdexcept>
#include <system_error>

namespace platform {

namespace {
std::filesystem::path g_folder;
constexpr const char* kOrganisation = "Orvanta";
constexpr const char* kApplication = "CrudeCourier";
}  // namespace

std::filesystem::path openDataFolder(const std::string& overrideDir) {
    std::filesystem::path folder;
    if (!overrideDir.empty()) {
        folder = overrideDir;
    } else {
        char* pref = SDL_GetPrefPath(kOrganisation, kApplication);
        if (!pref) throw std::runtime_error(std::string("no data folder: ") + SDL_GetError());
        folder = pref;
        // SDL allocated the string, so SDL has to free it, after the path has copied it.
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder))
        throw std::runtime_error("cannot create the data folder " + folder.string() + ": " +
                                 (ec ? ec.message() : "not a directory"));
    return folder;
}

// Returns a reference to the global, so a later setDataFolder changes what a kept reference shows.
const std::filesystem::path& dataFolder() { return g_folder; }

void setDataFolder(std::filesystem::path folder) { g_folder = std::move(folder); }

}  // namespace platform

/*
 * Picks the folder the game reads its data from and tests it before the game starts.
 * builtInContentPlaces gathers the compiled-in paths and the executable's location,
 * chooseContentFolder picks one of them or the given option, and checkContentFolder reads the
 * build list and its scenes. Choosing can return a folder that does not exist; it is the check
 * that turns this into an error message.
 */
#include "app/game/content_folder.h"

#include <system_error>

#include "platform/scene/build_list.h"
#include "platform/scene/content_files.h"
#include "platform/scene/scene_error.h"

#ifndef CC_CONTENT_DIR
#define CC_CONTENT_DIR "content"
#endif
#ifndef CC_BUILD_DIR
// When left empty, isInside answers false, so the installed folder is named if no content is
// found.
#define CC_BUILD_DIR ""
#endif
#ifndef CC_INSTALLED_CONTENT
#define CC_INSTALLED_CONTENT "../share/crude-courier"
#endif

namespace fs = std::filesystem;

namespace {

// Both made absolute and free of symbolic links where they exist, so that a build folder
// reached through a link still counts.
bool isInside(const fs::path& file, const fs::path& folder) {
    if (file.empty() || folder.empty()) return false;
    std::error_code ec;
    const fs::path f = fs::weakly_canonical(file, ec);
    if (ec) return false;
    const fs::path d = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    auto fi = f.begin();
    // Whole path components are compared, not characters: /a/build/app is inside /a/build, while
    // /a/build2/app differs at the second component.
    for (auto di = d.begin(); di != d.end(); ++di, ++fi) {
        if (di->empty()) continue;  // the trailing separator of "dir/"
        if (fi == f.end() || *fi != *di) return false;
    }
    return true;
}

}  // namespace

ContentPlaces builtInContentPlaces() {
    ContentPlaces places;
    std::error_code ec;
    // Linux's link to the running program; if it cannot be read, the empty path sends
    // chooseContentFolder straight to the source content.
    places.executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec) places.executable.clear();
    places.buildFolder = CC_BUILD_DIR;
    places.sourceContent = CC_CONTENT_DIR;
    places.installed = CC_INSTALLED_CONTENT;
    return places;
}

fs::path chooseContentFolder(const std::string& option, const ContentPlaces& places) {
    if (!option.empty()) return option;
    if (places.executable.empty()) return places.sourceContent;
    // From /opt/game/bin/app, "../share/crude-courier" becomes /opt/game/share/crude-courier. This
    // works on the text alone, so the folder need not exist.
    const fs::path installed = (places.executable.parent_path() / places.installed).lexically_normal();
    std::error_code ec;
    if (fs::is_directory(installed, ec)) return installed;
    if (fs::is_directory(places.sourceContent, ec)) return places.sourceContent;
    return isInside(places.executable, places.buildFolder) ? places.sourceContent : installed;
}

bool checkContentFolder(const fs::path& folder, std::string& error) {
    const std::string where = "the content folder " + folder.string();
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status)) {
        error = where + " is not there (--content DIR names another)";
        return false;
    }
    if (!fs::is_directory(status)) {
        error = where + " is not a folder";
        return false;
    }
    try {
        // A SceneError from the build list or from a scene ends the check at the first bad file.
        platform::ContentFiles files(folder);
        const platform::BuildList list = platform::BuildList::load(files);
        // Only the scenes: what they name is read when they load, and reported then.
        for (int k = 0; k < list.count(); ++k) files.json(list.at(k)->file, false);
    } catch (const platform::SceneError& e) {
        error = where + " is damaged: " + e.what();
        return false;
    }
    return true;
}

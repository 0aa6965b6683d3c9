#pragma once
// BuildList: the game's scenes by build index, from content/build.json:
//   {"scenes": [{"name": "Startup", "file": "scenes/startup.json"}, ...]}

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ContentFiles;

class BuildList {
public:
    struct Entry {
        std::string name;
        std::string file;
    };

    // Throws SceneError naming the file and the JSON path of a fault.
    static BuildList load(ContentFiles& files, const std::string& file = "build.json");

    int count() const { return static_cast<int>(scenes_.size()); }
    const Entry* at(int index) const;
    // The build index of a scene by name, or -1.
    int indexOf(std::string_view name) const;

private:
    std::vector<Entry> scenes_;
};

}  // namespace platform

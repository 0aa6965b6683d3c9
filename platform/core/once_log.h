#pragma once
// OnceLog: one error line per key for as long as it lives. A component that meets a missing
// scene part every frame says so once, in its own words.

#include <set>
#include <string>
#include <string_view>

namespace platform {

class OnceLog {
public:
    // Writes "`who`: `what`" the first time `key` comes; true then, false ever after.
    bool error(std::string_view key, std::string_view who, std::string_view what);

private:
    std::set<std::string, std::less<>> said_;
};

}  // namespace platform

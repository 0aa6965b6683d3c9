/*
 * Remembers reported keys in a set, so a repeated key returns before its message is built.
 */
#include "platform/core/once_log.h"

#include "platform/core/log.h"

namespace platform {

bool OnceLog::error(std::string_view key, std::string_view who, std::string_view what) {
    if (said_.find(key) != said_.end()) return false;
    said_.emplace(key);
    log::error(std::string(who) + ": " + std::string(what));
    return true;
}

}  // namespace platform

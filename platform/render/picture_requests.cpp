/*
 * Keeps one process-wide list of distinct names in a function-local static built on first use;
 * request appends in order, and take moves the whole list out and leaves it empty.
 */
#include "platform/render/picture_requests.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {
std::vector<std::string>& waiting() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

void PictureRequests::request(const std::string& name) {
    std::vector<std::string>& names = waiting();
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

std::vector<std::string> PictureRequests::take() { return std::exchange(waiting(), {}); }

const std::vector<std::string>& PictureRequests::pending() { return waiting(); }

}  // namespace platform

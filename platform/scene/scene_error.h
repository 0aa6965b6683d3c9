#pragma once
// SceneError: a scene, prefab or build-list file that cannot be used. The message names the
// file and the JSON path of the fault.

#include <stdexcept>
#include <string>

namespace platform {

class SceneError : public std::runtime_error {
public:
    explicit SceneError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace platform

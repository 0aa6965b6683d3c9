#pragma once
// StationParts: what the refinery stations share in switching their scene parts: a missing
// reference is reported once per station and field, and the fill bar is the Image on the fill
// panel's child 0.

#include <string>

#include "platform/core/once_log.h"
#include "platform/core/ref.h"

namespace platform {
class Component;
class GameObject;
class Image;
}  // namespace platform

class StationParts {
public:
    explicit StationParts(std::string station) : station_(std::move(station)) {}

    void show(const platform::Component& owner, const platform::Ref<platform::GameObject>& object, const char* field,
              bool on);
    platform::Image* fillImage(const platform::Component& owner, const platform::Ref<platform::GameObject>& panel);
    void reportOnce(const platform::Component& owner, const std::string& key, const std::string& what);

private:
    std::string station_;
    platform::OnceLog reported_;
};

#pragma once
// ContentReader: strict reading of a small JSON content file (animator controllers, materials).
// Every fault throws SceneError as "file: /json/path: what", the way scene files report theirs,
// and unknown keys are faults too, so a typo cannot pass unnoticed.

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/color.h"
#include "platform/core/vec2.h"
#include "platform/core/vec3.h"
#include "platform/scene/json_tree.h"

namespace platform {

// "path/key" and "path/3".
inline std::string childPath(const std::string& path, std::string_view key) {
    return path + "/" + std::string(key);
}
inline std::string childPath(const std::string& path, size_t index) {
    return path + "/" + std::to_string(index);
}

// "a string", "an array", ... for messages.
const char* jsonKindName(const JsonNode& node);

class ContentReader {
public:
    explicit ContentReader(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }

    [[noreturn]] void fail(const std::string& path, const std::string& what) const;

    void requireObject(const JsonNode& node, const std::string& path, const char* what) const;
    void requireArray(const JsonNode& node, const std::string& path, const char* what) const;
    void checkKeys(const JsonNode& object, const std::string& path,
                   std::initializer_list<std::string_view> allowed) const;

    bool boolean(const JsonNode& node, const std::string& path) const;
    float number(const JsonNode& node, const std::string& path) const;
    int integer(const JsonNode& node, const std::string& path) const;
    std::string string(const JsonNode& node, const std::string& path) const;
    std::string nonEmptyString(const JsonNode& node, const std::string& path) const;
    Vec2 vec2(const JsonNode& node, const std::string& path) const;
    Vec3 vec3(const JsonNode& node, const std::string& path) const;
    // [r, g, b], [r, g, b, a] or "#RRGGBB[AA]".
    Color color(const JsonNode& node, const std::string& path) const;

private:
    std::string file_;
};

}  // namespace platform

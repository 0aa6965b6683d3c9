/*
 * Converts JSON nodes to plain values and vectors, or throws an error that names the file, the
 * JSON path and what was found instead. The caller walks the document and passes each node with
 * its path; the reader holds only the file name and no position. Each conversion tests the node's
 * type before reading it, and every fault ends in fail, which does not return, so a returned value
 * has passed its checks.
 */
#include "platform/scene/content_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/scene_error.h"

namespace platform {

const char* jsonKindName(const JsonNode& node) {
    switch (node.type()) {
        case JsonNode::value_t::null: return "null";
        case JsonNode::value_t::boolean: return "a boolean";
        case JsonNode::value_t::number_integer:
        case JsonNode::value_t::number_unsigned: return "an integer";
        case JsonNode::value_t::number_float: return "a number";
        case JsonNode::value_t::string: return "a string";
        case JsonNode::value_t::array: return "an array";
        case JsonNode::value_t::object: return "an object";
    }
    return "something else";
}

// An empty path is the document's root and is shown as "/".
void ContentReader::fail(const std::string& path, const std::string& what) const {
    throw SceneError(file_ + ": " + (path.empty() ? "/" : path) + ": " + what);
}

void ContentReader::requireObject(const JsonNode& node, const std::string& path, const char* what) const {
    if (!node.is_object()) fail(path, std::string("expected ") + what + ", got " + jsonKindName(node));
}

void ContentReader::requireArray(const JsonNode& node, const std::string& path, const char* what) const {
    if (!node.is_array()) fail(path, std::string("expected ") + what + ", got " + jsonKindName(node));
}

void ContentReader::checkKeys(const JsonNode& object, const std::string& path,
                              std::initializer_list<std::string_view> allowed) const {
    // Stops at the first key not in the list; keys that are missing are not noticed here.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.keyView()) == allowed.end())
            fail(childPath(path, it.keyView()), "unknown key '" + it.key() + "'");
}

bool ContentReader::boolean(const JsonNode& node, const std::string& path) const {
    if (!node.is_boolean()) fail(path, std::string("expected true or false, got ") + jsonKindName(node));
    return node.boolean();
}

float ContentReader::number(const JsonNode& node, const std::string& path) const {
    if (!node.is_number()) fail(path, std::string("expected a number, got ") + jsonKindName(node));
    const double v = node.number();
    // The range is tested on the double, because converting a value beyond float's range is
    // undefined. 1e39 is refused, as float ends near 3.4e38.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        fail(path, "the number is out of range");
    return static_cast<float>(v);
}

int ContentReader::integer(const JsonNode& node, const std::string& path) const {
    if (!node.is_number_integer()) fail(path, std::string("expected an integer, got ") + jsonKindName(node));
    // Read as 64 bits so that 3000000000 is reported as out of range and not wrapped to a negative
    // int.
    const int64_t v = node.integer();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        fail(path, "integer " + std::to_string(v) + " is out of range");
    return static_cast<int>(v);
}

std::string ContentReader::string(const JsonNode& node, const std::string& path) const {
    if (!node.is_string()) fail(path, std::string("expected a string, got ") + jsonKindName(node));
    return std::string(node.string());
}

std::string ContentReader::nonEmptyString(const JsonNode& node, const std::string& path) const {
    std::string s = string(node, path);
    if (s.empty()) fail(path, "expected a non-empty string");
    return s;
}

namespace {
// Succeeds only for an array of exactly count finite numbers. On false, out may already be partly
// written: [1, 2, "x"] stores two values before it fails, so callers must not use it then.
bool numbersOf(const JsonNode& node, size_t count, float* out) {
    if (!node.is_array() || node.size() != count) return false;
    for (size_t k = 0; k < count; ++k) {
        if (!node[k].is_number() || !std::isfinite(node[k].number())) return false;
        out[k] = static_cast<float>(node[k].number());
    }
    return true;
}
}  // namespace

Vec2 ContentReader::vec2(const JsonNode& node, const std::string& path) const {
    float c[2];
    if (!numbersOf(node, 2, c)) fail(path, std::string("expected [x, y], got ") + jsonKindName(node));
    return {c[0], c[1]};
}

Vec3 ContentReader::vec3(const JsonNode& node, const std::string& path) const {
    float c[3];
    if (!numbersOf(node, 3, c)) fail(path, std::string("expected [x, y, z], got ") + jsonKindName(node));
    return {c[0], c[1], c[2]};
}

Color ContentReader::color(const JsonNode& node, const std::string& path) const {
    // Alpha starts at 1 and a three-number array leaves it alone, so [1, 0, 0] gives opaque red.
    float c[4] = {0, 0, 0, 1};
    if (numbersOf(node, 3, c) || numbersOf(node, 4, c)) return {c[0], c[1], c[2], c[3]};
    if (node.is_string())
        if (auto hex = Color::fromHex(node.string())) return *hex;
    fail(path, std::string("expected a colour [r, g, b, a] or \"#RRGGBB\", got ") + jsonKindName(node));
}

}  // namespace platform

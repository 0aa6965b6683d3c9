/*
 * Both lookups share one table indexed by a Key's numeric value, searched one way and indexed the
 * other.
 */
#include "platform/input/key.h"

#include <array>
#include <string>

namespace platform {

namespace {
const std::array<std::string_view, static_cast<size_t>(Key::Count)>& names() {
    // Entries must stand in the enum's order; a name left out would shift those after it.
    static const std::array<std::string_view, static_cast<size_t>(Key::Count)> n = {
        "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
        "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Num0", "Num1", "Num2", "Num3", "Num4", "Num5",
        "Num6", "Num7", "Num8", "Num9", "Left", "Right", "Up", "Down", "Space", "Return", "Escape",
        "Tab", "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",
        "RightAlt", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    return n;
}
}  // namespace

Key keyFromName(std::string_view name) {
    const auto& n = names();
    // Starts past entry 0, which the fallback below returns anyway. Matching is exact, so "a"
    // doesn't find A.
    for (size_t k = 1; k < n.size(); ++k)
        if (n[k] == name) return static_cast<Key>(k);
    return Key::Unknown;
}

std::string_view keyName(Key key) {
    const size_t k = static_cast<size_t>(key);
    return k < names().size() ? names()[k] : "Unknown";
}

}  // namespace platform

#pragma once
// Keyboard keys the game and its tools read, independent of the windowing library.

#include <cstdint>
#include <string_view>

namespace platform {

enum class Key : uint16_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Left, Right, Up, Down,
    Space, Return, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// "LeftShift", "Space", "A"... (Unknown for an unknown name).
Key keyFromName(std::string_view name);
std::string_view keyName(Key key);

}  // namespace platform

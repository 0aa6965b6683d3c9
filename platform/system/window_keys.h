#pragma once
// The window's own keys on a desktop (the game never sees them as its keys).

#include "platform/input/key.h"

namespace platform {

inline constexpr Key kFullscreenKey = Key::F11;
inline constexpr Key kScreenshotKey = Key::F12;

}  // namespace platform

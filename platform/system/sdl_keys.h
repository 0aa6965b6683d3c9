#pragma once
// The game's keys from SDL's key codes (the layout's meaning, not the physical position, so
// WASD follows an AZERTY keyboard's letters).

#include <cstdint>

#include "platform/input/key.h"

namespace platform {

// An SDL_Keycode; Key::Unknown for keys the game does not read.
Key keyFromSdl(int32_t sdlKeycode);

}  // namespace platform

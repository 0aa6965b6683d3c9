// The game's keys from SDL's key codes.

#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "platform/system/sdl_keys.h"

namespace {

using platform::Key;

// SDL key codes are turned into the game's keys, with Unknown for keys the game has no use for.
// Both ends of the letter, digit and function key runs are checked, because a run mapped by its
// offset from the first key would show a shift there.
TEST(SdlKeysTest, LettersDigitsAndFunctionKeysMapInOrder) {
    EXPECT_EQ(platform::keyFromSdl(SDLK_a), Key::A);
    EXPECT_EQ(platform::keyFromSdl(SDLK_w), Key::W);
    EXPECT_EQ(platform::keyFromSdl(SDLK_z), Key::Z);
    EXPECT_EQ(platform::keyFromSdl(SDLK_0), Key::Num0);
    EXPECT_EQ(platform::keyFromSdl(SDLK_9), Key::Num9);
    EXPECT_EQ(platform::keyFromSdl(SDLK_F1), Key::F1);
    EXPECT_EQ(platform::keyFromSdl(SDLK_F11), Key::F11);
    EXPECT_EQ(platform::keyFromSdl(SDLK_F12), Key::F12);
}

// Two codes can share a key: both Enter keys give Return, and the back button gives Escape. F13
// must not run on past F12 into whichever key follows it.
TEST(SdlKeysTest, NamedKeysAndTheBackButton) {
    EXPECT_EQ(platform::keyFromSdl(SDLK_LEFT), Key::Left);
    EXPECT_EQ(platform::keyFromSdl(SDLK_DOWN), Key::Down);
    EXPECT_EQ(platform::keyFromSdl(SDLK_SPACE), Key::Space);
    EXPECT_EQ(platform::keyFromSdl(SDLK_RETURN), Key::Return);
    EXPECT_EQ(platform::keyFromSdl(SDLK_KP_ENTER), Key::Return);
    EXPECT_EQ(platform::keyFromSdl(SDLK_ESCAPE), Key::Escape);
    EXPECT_EQ(platform::keyFromSdl(SDLK_AC_BACK), Key::Escape);
    EXPECT_EQ(platform::keyFromSdl(SDLK_LSHIFT), Key::LeftShift);
    EXPECT_EQ(platform::keyFromSdl(SDLK_RCTRL), Key::RightControl);
    EXPECT_EQ(platform::keyFromSdl(SDLK_RALT), Key::RightAlt);
    EXPECT_EQ(platform::keyFromSdl(SDLK_F13), Key::Unknown);
    EXPECT_EQ(platform::keyFromSdl(SDLK_CAPSLOCK), Key::Unknown);
}

}  // namespace

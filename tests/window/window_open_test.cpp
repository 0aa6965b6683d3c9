// Opening the window where there is no display: a normal case, given as a plain reason with
// nothing printed by the libraries SDL would probe.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/system/window.h"

// Sanitizer builds: SDL's video start talks to the session bus, and libdbus keeps what it
// allocated for that until the process ends (the game's own runs suppress it the same way).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus\n"; }

namespace {

#if defined(__linux__) && !defined(__ANDROID__)
TEST(WindowOpenTest, NoDisplayIsAReasonAndNothingOnTheTerminal) {
    struct Case {
        const char* display;  // DISPLAY, or null for none
        const char* reasonStart;
    };
    const Case cases[] = {
        {nullptr, platform::Window::kNoDisplay},
        {":4097", "no display: "},  // an X display with no server behind it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display ? c.display : "no DISPLAY");
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) unsetenv(v);
        if (c.display) setenv("DISPLAY", c.display, 1);
        std::string why;
        testing::internal::CaptureStderr();
        const auto window = platform::Window::open({}, &why);
        const std::string terminal = testing::internal::GetCapturedStderr();
        EXPECT_EQ(window, nullptr);
        EXPECT_EQ(why.rfind(c.reasonStart, 0), 0u) << why;
        EXPECT_EQ(terminal, "");
    }
}
#endif

}  // namespace

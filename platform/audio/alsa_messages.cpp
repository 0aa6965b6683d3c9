#include "platform/audio/alsa_messages.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#endif

#include "platform/core/log.h"

namespace platform {

#if defined(__linux__) && !defined(__ANDROID__)
namespace {

// libasound's handler type and setter (alsa/error.h), looked up at run time: SDL loads the
// library itself, so the game neither links it nor needs its headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void toLog(const char* file, int line, const char* function, int /*err*/, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    std::string message = "audio: ALSA ";
    message += file ? file : "?";
    message += ":";
    message += std::to_string(line);
    message += " (";
    message += function ? function : "?";
    message += ") ";
    message += text;
    log::debug(message);
}

}  // namespace

void routeAlsaMessagesToLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The same soname SDL opens, so both share one library and its handler. The handle is
        // kept: unloading would drop the handler.
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
        if (set) set(&toLog);
    });
}

#else

void routeAlsaMessagesToLog() {}

#endif

}  // namespace platform

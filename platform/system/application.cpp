/*
 * Keeps app-wide state (quit request, quality level, staying awake) in plain globals and starts an
 * outside program to open web and store pages. An address must pass a scheme and character check
 * before it reaches the replaceable opener, which by default spawns the program without waiting
 * for it. Quitting only raises a flag, and quality changes are pushed to a single listener. The
 * globals have no lock.
 */
#include "platform/system/application.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <cctype>
#include <thread>

#include "platform/core/log.h"
#include "platform/system/app_settings.h"

extern char** environ;

namespace platform {

namespace {

bool g_quit = false;
int g_quality = 2;
bool g_neverSleep = false;
std::function<void(int)> g_qualityListener;

bool spawnOpener(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so rc rather than errno goes to strerror.
    // Success means the program started, not that it showed the page.
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        log::error("cannot start " + argv[0] + ": " + std::string(std::strerror(rc)));
        return false;
    }
    // Reap the opener when it ends so no zombie is left behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

Application::Opener& opener() {
    static Application::Opener o = [](const std::vector<std::string>& argv) { return spawnOpener(argv); };
    return o;
}

std::string lowerScheme(const std::string& address) {
    const size_t colon = address.find(':');
    if (colon == std::string::npos) return {};
    std::string scheme = address.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

}  // namespace

bool Application::isOpenableAddress(const std::string& address) {
    if (address.empty() || address.size() > 2048) return false;
    // No spaces or control characters: an address is one token.
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return false;
    const std::string scheme = lowerScheme(address);
    const size_t rest = scheme.size() + 1;
    if (scheme == "http" || scheme == "https") return address.compare(rest, 2, "//") == 0 && address.size() > rest + 2;
    if (scheme == "market" || scheme == "itms-apps") return address.size() > rest;
    return false;
}

bool Application::OpenURL(const std::string& address) {
    if (!isOpenableAddress(address)) {
        log::error("refused to open '" + address + "': only http, https and app-store addresses are opened");
        return false;
    }
    log::info("open " + address);
    return opener()({"xdg-open", address});
}

void Application::setOpener(Opener o) {
    // An empty function restores the default, so OpenURL still has something to call.
    opener() = o ? std::move(o) : Opener([](const std::vector<std::string>& argv) { return spawnOpener(argv); });
}

void Application::Quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }
void Application::clearQuitRequest() { g_quit = false; }

std::string Application::identifier() { return appSettings().packageId; }

void Application::SetQualityLevel(int level) {
    g_quality = std::clamp(level, 0, 5);
    if (g_qualityListener) g_qualityListener(g_quality);
}

int Application::qualityLevel() { return g_quality; }

void Application::setQualityListener(std::function<void(int)> listener) {
    g_qualityListener = std::move(listener);
    // A new listener gets the current level at once and need not wait for the next change.
    if (g_qualityListener) g_qualityListener(g_quality);
}

void Application::setNeverSleep(bool neverSleep) {
    g_neverSleep = neverSleep;
    // Before SDL video is up only the flag is stored; to affect the screen saver the call must
    // come afterwards.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (neverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

bool Application::neverSleep() { return g_neverSleep; }

}  // namespace platform

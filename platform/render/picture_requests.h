#pragma once
// PictureRequests: pictures the game asks to keep, without knowing whether there is a window.
// A component asks with request("photo"); the windowed loop, once the frame is drawn, takes the
// names and writes each picture as <name>-N.png to the data folder. Headless runs never take
// them, so nothing is written there; one name waits at most once, so the list stays short.

#include <string>
#include <vector>

namespace platform {

class PictureRequests {
public:
    // The frame being run is to be kept under `name`; asking again before it is taken adds
    // nothing.
    static void request(const std::string& name);
    // The names asked for since the last take, in the order asked; the list is empty after.
    static std::vector<std::string> take();
    static const std::vector<std::string>& pending();
};

}  // namespace platform

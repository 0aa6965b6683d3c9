#pragma once
// DeviceSubsystems: the parts of the system a windowed run holds besides video, for as long as
// it lives: game controllers and an accelerometer when there are any, and audio. Holding audio
// keeps a failed device open cheap: SDL's ALSA driver joins a hotplug thread that sleeps in
// 100 ms steps when its last user quits, and the session would otherwise pay that before the
// first frame on machines without a sound card.

#include <cstdint>

namespace platform {

class DeviceSubsystems {
public:
    DeviceSubsystems();
    ~DeviceSubsystems();
    DeviceSubsystems(const DeviceSubsystems&) = delete;
    DeviceSubsystems& operator=(const DeviceSubsystems&) = delete;

private:
    uint32_t held_ = 0;
};

}  // namespace platform

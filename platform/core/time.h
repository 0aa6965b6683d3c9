#pragma once
// Time: the running world's clock as components see it.

#include <cstdint>

namespace platform {

class Time {
public:
    // Scaled frame time; during a physics step, the step length.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    // Values below 0 or not finite are refused with an error in the log.
    static void setTimeScale(float scale);
    // Scaled time since start.
    static float time();
    static double timeAsDouble();
    // Unscaled time since start: the virtual clock in headless runs.
    static float realtimeSinceStartup();
    static double realtimeAsDouble();
    // Unscaled time of the frames the game ran: the real time less what the application
    // pause held (what real-time waits count).
    static double unscaledTimeAsDouble();
    static int64_t frameCount();
};

}  // namespace platform

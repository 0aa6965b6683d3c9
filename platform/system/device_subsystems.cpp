/*
 * Starts audio, controllers and sensors independently, so one that fails does not stop the others.
 * Each success sets its bit in held_, and the destructor quits just those, in reverse order.
 */
#include "platform/system/device_subsystems.h"

#include <SDL.h>

#include <string>

#include "platform/core/log.h"

namespace platform {

DeviceSubsystems::DeviceSubsystems() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) held_ |= SDL_INIT_AUDIO;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        held_ |= SDL_INIT_GAMECONTROLLER;
    else
        log::info(std::string("no game controllers: ") + SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        held_ |= SDL_INIT_SENSOR;
        for (int k = 0; k < SDL_NumSensors(); ++k)
            if (SDL_SensorGetDeviceType(k) == SDL_SENSOR_ACCEL) {
                // SDL sends updates only for an opened sensor; the first accelerometer is enough.
                SDL_SensorOpen(k);
                break;
            }
    }
}

DeviceSubsystems::~DeviceSubsystems() {
    for (Uint32 s : {SDL_INIT_SENSOR, SDL_INIT_GAMECONTROLLER, SDL_INIT_AUDIO})
        if (held_ & s) SDL_QuitSubSystem(s);
}

}  // namespace platform

#pragma once
#include "platform/core/type_builder_fwd.h"
// DriveSceneManager: which vehicle the player drives. The active player vehicle is the last
// VehicleController marked as player to have been enabled (and not disabled since); the HUD's
// nitrous gauge reads and writes its nitrous amount through here.

#include <vector>

namespace platform {

class VehicleController;

class DriveSceneManager {
public:
    static void describe(TypeBuilder<DriveSceneManager>& t);

    // Null when no player vehicle is enabled.
    static VehicleController* activePlayerVehicle();
    // The active player vehicle's nitrous (0–100); 0 when there is none.
    static float playerNitrous();
    // Clamped to 0–100; ignored when there is no active player vehicle.
    static void setPlayerNitrous(float amount);

    // ---- kept up to date by VehicleController
    static void vehicleEnabled(VehicleController& vehicle);
    static void vehicleDisabled(VehicleController& vehicle);

private:
    static std::vector<VehicleController*>& enabled();
};

}  // namespace platform

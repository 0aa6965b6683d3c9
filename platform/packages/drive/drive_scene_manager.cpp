/*
 * Keeps one program-wide list of enabled vehicles, in the order they were enabled, and finds the
 * player's vehicle by searching it from the back. The list holds bare pointers and owns nothing,
 * so a vehicle has to leave through vehicleDisabled before it is destroyed.
 */
#include "platform/packages/drive/drive_scene_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/type_builder.h"
#include "platform/packages/drive/vehicle_controller.h"

namespace platform {

std::vector<VehicleController*>& DriveSceneManager::enabled() {
    static std::vector<VehicleController*> list;
    return list;
}

VehicleController* DriveSceneManager::activePlayerVehicle() {
    const auto& list = enabled();
    // isPlayer may change after enabling, so it is asked now.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->isPlayer) return *it;
    return nullptr;
}

float DriveSceneManager::playerNitrous() {
    const VehicleController* v = activePlayerVehicle();
    return v ? v->nitrous : 0.0f;
}

void DriveSceneManager::setPlayerNitrous(float amount) {
    // NaN and the infinities become 0, since clamp alone would let NaN through; 130 is stored as
    // 100.
    if (VehicleController* v = activePlayerVehicle()) v->nitrous = std::isfinite(amount) ? std::clamp(amount, 0.0f, 100.0f) : 0.0f;
}

void DriveSceneManager::vehicleEnabled(VehicleController& vehicle) {
    // Removed first, so enabling twice leaves a single entry, moved to the end where the search
    // begins.
    vehicleDisabled(vehicle);
    enabled().push_back(&vehicle);
}

void DriveSceneManager::vehicleDisabled(VehicleController& vehicle) { std::erase(enabled(), &vehicle); }

void DriveSceneManager::describe(TypeBuilder<DriveSceneManager>& t) {
    t.staticOp("activePlayerVehicle", &DriveSceneManager::activePlayerVehicle)
        .staticOp("GetPlayerNitrous", &DriveSceneManager::playerNitrous)
        .staticOp("SetPlayerNitrous", &DriveSceneManager::setPlayerNitrous);
}

}  // namespace platform

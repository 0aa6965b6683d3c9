/*
 * Empties the player's nitrous once at start, then copies the active vehicle's level into the
 * gauge image each frame.
 */
#include "vehicle/nos_filled.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/packages/drive/drive_scene_manager.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "platform/ui/graphic.h"

void NOS_Filled::start() {
    // Only a vehicle already active at this moment is emptied.
    if (platform::DriveSceneManager::activePlayerVehicle()) platform::DriveSceneManager::setPlayerNitrous(0);
}

void NOS_Filled::update() {
    if (transform().childCount() == 0) return;
    auto* fill = transform().child(0)->gameObject().getComponent<platform::Image>();
    const platform::VehicleController* vehicle = platform::DriveSceneManager::activePlayerVehicle();
    if (!fill || !vehicle) return;
    // Nitrous runs on a scale of 100 and the fill on 0 to 1, so 45 gives 0.45.
    fill->fillAmount = vehicle->nitrous / 100;
}

void NOS_Filled::describe(platform::TypeBuilder<NOS_Filled>&) {}

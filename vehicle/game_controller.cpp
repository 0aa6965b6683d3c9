#include "vehicle/game_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/physics/rigidbody.h"

platform::Ref<GameController> GameController::instance;
platform::EventChannel<bool> GameController::OnStartFlying;

void GameController::awake() { instance = this; }
void GameController::HideCanvas() {}
void GameController::ShowCanvas() {}
void GameController::OffObjectButton() {}
void GameController::OnFlyButton() {}

void GameController::describe(platform::TypeBuilder<GameController>& t) {
    t.field("driveCanvas", &GameController::driveCanvas)
        .field("driveCamera", &GameController::driveCamera)
        .field("land_button", &GameController::land_button)
        .field("driveRigidBody", &GameController::driveRigidBody)
        .field("fly_canvas", &GameController::fly_canvas)
        .field("fly_camera", &GameController::fly_camera)
        .field("control_pannel", &GameController::control_pannel)
        .field("flybutton", &GameController::flybutton)
        .field("fly_rigidBody", &GameController::fly_rigidBody)
        .staticField("instance", &GameController::instance)
        .field("isfly", &GameController::isfly)
        .field("selectedPlayer", &GameController::selectedPlayer)
        .field("flyingObject", &GameController::flyingObject)
        .field("dummyObject", &GameController::dummyObject)
        .op("HideCanvas", &GameController::HideCanvas)
        .op("ShowCanvas", &GameController::ShowCanvas)
        .op("OffObjectButton", &GameController::OffObjectButton)
        .op("OnFlyButton", &GameController::OnFlyButton);
}

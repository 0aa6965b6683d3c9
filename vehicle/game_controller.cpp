#include "vehicle/game_controller.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/physics/rigidbody.h"

platform::Ref<GameController> GameController::instance;
platform::EventChannel<bool> GameController::OnStartFlying;

namespace {

// A pair left unset in the scene would leave controls or a camera up behind a panel; say which.
void setActive(const GameController& owner, const platform::Ref<platform::GameObject>& target,
               const char* field, bool active) {
    if (platform::GameObject* o = target.get()) {
        o->setActive(active);
        return;
    }
    platform::log::error("GameController on '" + owner.gameObject().path() + "': " + field + " is not set");
}

}  // namespace

void GameController::awake() { instance = this; }

void GameController::HideCanvas() {
    // isfly turns false as landing starts, so during the descent this is the driving pair.
    if (isfly) {
        setActive(*this, fly_camera, "fly_camera", false);
        setActive(*this, fly_canvas, "fly_canvas", false);
    } else {
        setActive(*this, driveCamera, "driveCamera", false);
        setActive(*this, driveCanvas, "driveCanvas", false);
    }
}

void GameController::ShowCanvas() {
    if (isfly) {
        setActive(*this, fly_camera, "fly_camera", true);
        setActive(*this, fly_canvas, "fly_canvas", true);
    } else {
        setActive(*this, driveCamera, "driveCamera", true);
        setActive(*this, driveCanvas, "driveCanvas", true);
    }
}

void GameController::OffObjectButton() { setActive(*this, land_button, "land_button", true); }

void GameController::OnFlyButton() { setActive(*this, flybutton, "flybutton", true); }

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

/*
 * Swaps the player between the ground truck and a spawned flying vehicle, together with the
 * cameras, canvases and buttons of each. Start_flying hides the truck and spawns the flyer, EndFly
 * begins the descent, and DrivingModeAgain, called by the flyer's CarController near the ground,
 * puts the truck there and destroys the flyer. BackToGround cuts a flight short instead.
 * flyingObject tells whether a flyer exists, while isfly already turns false when the descent
 * begins.
 */
#include "vehicle/game_controller.h"

#include <string>

#include "level/level_manger.h"
#include "level/trigger_object.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/car_camera.h"
#include "vehicle/car_controller.h"

platform::Ref<GameController> GameController::instance;
// The value runs opposite to the name: false is raised at take-off, true when the landing begins
// or when BackToGround ends a flight that was not yet landing.
platform::EventChannel<bool> GameController::OnStartFlying;

namespace {

using platform::GameObject;

// A pair left unset in the scene would leave controls or a camera up behind a panel; say which.
void setActive(const GameController& owner, const platform::Ref<platform::GameObject>& target,
               const char* field, bool active) {
    if (platform::GameObject* o = target.get()) {
        o->setActive(active);
        return;
    }
    platform::log::error("GameController on '" + owner.gameObject().path() + "': " + field + " is not set");
}

constexpr float kButtonDelay = 3;

}  // namespace

// With several controllers, the last one to wake is the one others reach through instance.
void GameController::awake() { instance = this; }

// Follows the chain from level controller to selected truck to TriggerObject to ObjectToFly before
// it changes anything, so a broken link leaves the scene as it was.
void GameController::Start_flying() {
    LevelManger* level = LevelManger::instance.get();
    GameObject* ground = level ? level->selectPlayer.get() : nullptr;
    TriggerObject* router = ground ? ground->getComponent<TriggerObject>() : nullptr;
    GameObject* flyer = router ? router->ObjectToFly.get() : nullptr;
    if (!flyer) {
        // Without a flying vehicle the truck stays on the ground and time keeps running.
        const std::string who = "GameController on '" + gameObject().path() + "'";
        // Tested in the order of the chain, so the message names the first broken link.
        if (!level)
            faults_.error("level", who, "no level controller; no take-off");
        else if (!ground)
            faults_.error("selectPlayer", who, "the level controller has no selectPlayer; no take-off");
        else if (!router)
            faults_.error("TriggerObject", who, "no TriggerObject on '" + ground->path() + "'; no take-off");
        else
            faults_.error("ObjectToFly", who,
                          "'" + ground->path() + "' has no flying vehicle (TriggerObject.ObjectToFly); no take-off");
        return;
    }
    // A take-off before the last flight touched down replaces that flying vehicle where it is:
    // two would both fly on the same stick, the old one's touch-down would end the new flight,
    // and the hidden truck still stands where the first flight took off.
    platform::Vec3 position = ground->transform().position();
    platform::Quat rotation = ground->transform().rotation();
    if (GameObject* old = flyingObject.get()) {
        platform::log::info("GameController: take-off while '" + old->name() + "' is still in the air; it is replaced");
        // The pose is copied before the old vehicle is destroyed; the new one and the camera are
        // placed with it further down.
        position = old->transform().position();
        rotation = old->transform().rotation();
        world().destroy(old);
        flyingObject = nullptr;
    }

    // Time stops here, after the checks, because no method of this class sets the scale back.
    platform::Time::setTimeScale(0);
    setActive(*this, driveCanvas, "driveCanvas", false);
    setActive(*this, driveCamera, "driveCamera", false);
    setActive(*this, fly_canvas, "fly_canvas", true);
    isfly = true;
    // Remembered so that the same truck is put back later, even if the level's selectPlayer
    // changes during the flight.
    selectedPlayer = ground;
    GameObject* flying = world().instantiate(*flyer, position, rotation);
    flyingObject = flying;
    // The level's arrow switches to the flyer's here and returns to the truck's in EndFly and
    // BackToGround. level needs no check, since the flyer was found through it.
    if (CarController* car = flying->getComponent<CarController>())
        level->ArrowSelectedPlayer = car->arrow;
    else
        platform::log::error("GameController: no CarController on the flying vehicle '" + flying->name() + "'");
    if (GameObject* cam = fly_camera.get()) {
        // Placed at the spawn pose before it is switched on, so the view does not sweep over from
        // where the last flight left the camera.
        cam->transform().setPositionAndRotation(position, rotation);
        cam->setActive(true);
        if (CarCamera* follow = cam->getComponent<CarCamera>())
            follow->target = &flying->transform();
        else
            platform::log::error("GameController on '" + gameObject().path() + "': no CarCamera on fly_camera");
    } else {
        platform::log::error("GameController on '" + gameObject().path() + "': fly_camera is not set");
    }
    // The truck is hidden, not destroyed, so DrivingModeAgain and BackToGround can bring the same
    // object back.
    ground->setActive(false);
    OnStartFlying.raise(false);
    setActive(*this, land_button, "land_button", false);
    invoke("OffObjectButton", kButtonDelay);
}

// Starts the landing but does not finish it: the flyer lives on and the flight camera stays up
// while the driving canvas returns. The rest follows in DrivingModeAgain.
void GameController::EndFly() {
    GameObject* flying = flyingObject.get();
    if (!flying) {
        platform::log::info("GameController: EndFly with no flying vehicle");
        return;
    }
    setActive(*this, driveCanvas, "driveCanvas", true);
    setActive(*this, fly_canvas, "fly_canvas", false);
    setActive(*this, fly_camera, "fly_camera", true);
    isfly = false;
    // Gravity brings the vehicle down, while CarController cuts the throttle once its ground ray
    // hits.
    if (platform::Rigidbody* body = flying->getComponent<platform::Rigidbody>()) body->useGravity = true;
    if (CarController* car = flying->getComponent<CarController>()) {
        // Arms the ground ray in CarController::update; without it the descent would never lead to
        // DrivingModeAgain. The EndFly call after it stows the wings.
        car->isEndFly = true;
        car->EndFly();
    }
    if (LevelManger* level = LevelManger::instance.get()) {
        GameObject* ground = level->selectPlayer.get();
        if (TriggerObject* router = ground ? ground->getComponent<TriggerObject>() : nullptr)
            level->ArrowSelectedPlayer = router->arrow;
    }
    OnStartFlying.raise(true);
    setActive(*this, flybutton, "flybutton", false);
    invoke("OnFlyButton", kButtonDelay);
}

// Completes the landing. Without a flyer the cameras still swap and the truck comes back where it
// last stood.
void GameController::DrivingModeAgain() {
    GameObject* flying = flyingObject.get();
    setActive(*this, fly_camera, "fly_camera", false);
    setActive(*this, driveCamera, "driveCamera", true);
    if (flying) {
        // The pose is read while the flyer still exists, and the truck is moved before it is
        // activated, so it appears at the landing spot and not at the take-off point.
        const platform::Vec3 position = flying->transform().position();
        const platform::Quat rotation = flying->transform().rotation();
        if (GameObject* ground = selectedPlayer.get()) ground->transform().setPositionAndRotation(position, rotation);
        if (GameObject* cam = driveCamera.get()) cam->transform().setPositionAndRotation(position, rotation);
    }
    isfly = false;
    if (GameObject* ground = selectedPlayer.get())
        ground->setActive(true);
    else
        platform::log::error("GameController on '" + gameObject().path() + "': no ground vehicle to put back");
    // This runs inside the flyer's own CarController::update, which uses none of its members after
    // the call returns; keep it that way.
    if (flying) world().destroy(flying);
    flyingObject = nullptr;
}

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

// Picks the pair by isfly at the time of this call, so it undoes HideCanvas as long as isfly has
// not changed in between.
void GameController::ShowCanvas() {
    if (isfly) {
        setActive(*this, fly_camera, "fly_camera", true);
        setActive(*this, fly_canvas, "fly_canvas", true);
    } else {
        setActive(*this, driveCamera, "driveCamera", true);
        setActive(*this, driveCanvas, "driveCanvas", true);
    }
}

// Despite the name this shows the land button, ending the wait that Start_flying began.
void GameController::OffObjectButton() { setActive(*this, land_button, "land_button", true); }

void GameController::OnFlyButton() { setActive(*this, flybutton, "flybutton", true); }

// Ends a flight without a landing, at any stage of it. Unlike DrivingModeAgain it leaves the
// truck's pose alone, so the truck reappears where it was hidden. Without a flyer it does nothing.
void GameController::BackToGround() {
    GameObject* flying = flyingObject.get();
    if (!flying) return;
    platform::log::info("GameController: respawn during a flight; back on the ground");
    // Saved before isfly is cleared: if the descent had begun, EndFly has already raised true, and
    // listeners should not hear it twice for one flight.
    const bool wasFlying = isfly;
    isfly = false;
    setActive(*this, fly_canvas, "fly_canvas", false);
    setActive(*this, fly_camera, "fly_camera", false);
    setActive(*this, driveCanvas, "driveCanvas", true);
    setActive(*this, driveCamera, "driveCamera", true);
    world().destroy(flying);
    flyingObject = nullptr;
    if (GameObject* ground = selectedPlayer.get()) ground->setActive(true);
    if (LevelManger* level = LevelManger::instance.get()) {
        GameObject* ground = level->selectPlayer.get();
        if (TriggerObject* router = ground ? ground->getComponent<TriggerObject>() : nullptr)
            level->ArrowSelectedPlayer = router->arrow;
    }
    if (wasFlying) OnStartFlying.raise(true);
}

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
        .op("Start_flying", &GameController::Start_flying)
        .op("EndFly", &GameController::EndFly)
        .op("DrivingModeAgain", &GameController::DrivingModeAgain)
        .op("BackToGround", &GameController::BackToGround)
        .op("HideCanvas", &GameController::HideCanvas)
        .op("ShowCanvas", &GameController::ShowCanvas)
        .op("OffObjectButton", &GameController::OffObjectButton)
        .op("OnFlyButton", &GameController::OnFlyButton);
}

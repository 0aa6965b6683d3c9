#pragma once
// GameController: switches between the driving and the flight camera-and-controls pairs. The
// panel manager hides whichever pair is in use while a panel is up and shows it again after;
// `OnStartFlying` tells scenery and guidance when flight starts (false) and ends (true).

#include "platform/core/component.h"
#include "platform/core/event_channel.h"
#include "platform/core/once_log.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Rigidbody;
}

class GameController : public platform::Component {
public:
    static void describe(platform::TypeBuilder<GameController>& t);

    platform::Ref<platform::GameObject> driveCanvas;
    platform::Ref<platform::GameObject> driveCamera;
    platform::Ref<platform::GameObject> land_button;
    platform::Ref<platform::Rigidbody> driveRigidBody;
    platform::Ref<platform::GameObject> fly_canvas;
    platform::Ref<platform::GameObject> fly_camera;
    platform::Ref<platform::GameObject> control_pannel;
    platform::Ref<platform::GameObject> flybutton;
    platform::Ref<platform::Rigidbody> fly_rigidBody;
    static platform::Ref<GameController> instance;
    bool isfly = false;
    platform::Ref<platform::GameObject> selectedPlayer;
    platform::Ref<platform::GameObject> flyingObject;
    platform::Ref<platform::GameObject> dummyObject;
    static platform::EventChannel<bool> OnStartFlying;

    void awake() override;

    // The fly button: hide the ground vehicle and fly a fresh flying vehicle from its pose.
    void Start_flying();
    // The land button: gravity on and wings folding; the driving controls come back at once.
    void EndFly();
    // The flying vehicle's ground ray found the ground close below: the truck takes over.
    void DrivingModeAgain();
    // A respawn while a flying vehicle exists (a revive after a crash or water in flight): the
    // flying vehicle goes and the truck, the driving pair and the ground guidance come back.
    void BackToGround();
    void HideCanvas();
    void ShowCanvas();
    void OffObjectButton();
    void OnFlyButton();

private:
    platform::OnceLog faults_;
};
